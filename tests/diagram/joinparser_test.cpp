/*
 * Tests the join-text helpers and the row-step table without any windows. A table of named join
 * texts drives one parameterised test, which expects joinColumns to return the left-hand column of
 * each condition in text order. The cases show that repeats are kept and that only the first
 * qualifier dot is dropped. blankOutAndWords is checked on its own for whole-word replacement of
 * and in any letter case. rowStepFor is checked at both sides of every boundary between its step
 * bands.
 */
#include "joinparser.h"
#include "layout.h"

#include <gtest/gtest.h>

namespace {

using Columns = std::vector<std::string>;

// One join text and the columns expected from it; name becomes the suffix of the instantiated
// test, so each must be unique and usable in a test name.
struct JoinCase
{
    const char *name;
    const char *joinText;
    Columns columns;
};

class JoinColumns : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(JoinColumns, listsTheLeftHandColumnOfEveryCondition)
{
    EXPECT_EQ(diagram::joinColumns(GetParam().joinText), GetParam().columns);
}

// pub.a.x keeps a.x because only the first dot goes, a repeated column appears twice, and text
// with no equals sign, or none at all, gives no columns.
const JoinCase joinCases[] = {
    {"single", "a.cod_emp = b.cod_emp", {"cod_emp"}},
    {"andOnOneLine", "a.x = b.x and a.y = b.y", {"x", "y"}},
    {"upperCaseAnd", "a.x = b.x AND a.y = b.y AND a.z = b.z", {"x", "y", "z"}},
    {"mixedCaseAnd", "a.x = b.x And a.y = b.y", {"x", "y"}},
    {"crlfLines", "a.cod_emp = b.cod_emp\r\nAND a.num_doc = b.num_doc", {"cod_emp", "num_doc"}},
    {"lfLines", "a.cod_emp = b.cod_emp\nand a.num_doc = b.num_doc\n", {"cod_emp", "num_doc"}},
    {"linesWithoutAnd", "a.x = b.x\r\na.y = b.y", {"x", "y"}},
    {"andInsideAName", "a.cod_banda = b.cod_banda", {"cod_banda"}},
    {"andAtTheStartOfAName", "a.andamio = b.andamio and a.x = b.x", {"andamio", "x"}},
    {"noSpaces", "a.x=b.x AND a.y=b.y", {"x", "y"}},
    {"withoutQualifier", "  cod_art   = b.cod_art", {"cod_art"}},
    {"withoutQualifierAfterCrLf", "a.x = b.x\r\ncod_art = b.cod_art", {"x", "cod_art"}},
    {"tabsAndBlanksTrimmed", "\ta.x\t= b.x", {"x"}},
    {"onlyFirstDotDropped", "pub.a.x = b.x", {"a.x"}},
    {"noEquals", "a.x b.x", {}},
    {"empty", "", {}},
    {"repeatedColumn", "a.x = b.x and a.x = b.y", {"x", "x"}},
};

INSTANTIATE_TEST_SUITE_P(JoinTexts, JoinColumns, ::testing::ValuesIn(joinCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BlankOutAndWords, replacesOnlyWholeWords)
{
    // A whole word and, in any letter case, becomes a single blank: "x AND y" is seven characters
    // and comes out as x, three blanks, y, which is five.
    EXPECT_EQ(diagram::blankOutAndWords("x AND y and z And w"), "x   y   z   w");
    // Words that contain and, begin with it or join it with an underscore are left as they are.
    EXPECT_EQ(diagram::blankOutAndWords("banda andamio cand and_x"), "banda andamio cand and_x");
    EXPECT_EQ(diagram::blankOutAndWords("and"), " ");
    EXPECT_EQ(diagram::blankOutAndWords("x\r\nAND y"), "x\r\n  y");
}

TEST(RowStep, closesUpAsRelationsGrow)
{
    using diagram::layout::rowStepFor;
    // Pairs of relation count and step: the step holds across each band of ten and drops at the
    // first count past it, so 10 gives 2000 and 11 gives 1800; from 81 on it stays at 400.
    const std::pair<int, int> cases[] = {{0, 2000},  {10, 2000}, {11, 1800}, {20, 1800}, {21, 1600},
                                         {30, 1600}, {31, 1400}, {40, 1400}, {41, 1100}, {50, 1100},
                                         {51, 1000}, {60, 1000}, {61, 900},  {70, 900},  {71, 600},
                                         {80, 600},  {81, 400},  {150, 400}};
    for (auto [relations, step] : cases)
        EXPECT_EQ(rowStepFor(relations), step) << relations << " relations";
}

} // namespace
