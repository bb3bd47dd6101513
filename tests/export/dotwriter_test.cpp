#include "dotwriter.h"
#include "graphviz.h"

#include <gtest/gtest.h>

using namespace diagram;

namespace {

struct EscapeCase
{
    const char *name;
    std::string text;
};

// Texts that would end a string, open a record field or port, or break a line if written as
// they are.
const EscapeCase awkwardTexts[] = {
    {"quote", "A\"B"},       {"braces", "{X}"},           {"bar", "a|b"},
    {"angles", "<p0>"},      {"backslash", "C:\\tmp\\l"}, {"apostrophe", "O'BRIEN"},
    {"accents", "Países ñ"}, {"blanks inside", "a b  c"},
};

// Puts the text in four label places: the central table's name and column, the related table's
// name `REL` plus text, its column `col_` plus text, and the join text. Each of these is checked
// after the round trip.
DiagramModel modelWith(const std::string &text)
{
    DiagramModel model;
    model.central = {text, {text}};
    model.relations.push_back({{"REL" + text, {"col_" + text}}, "a." + text + " = b.x"});
    return model;
}

std::string firstRun(const std::optional<testsupport::DotRun> &run)
{
    // Returns the error output of a run, or an empty string when no run took place.
    return run ? std::string(run->errors.constData(), run->errors.size()) : std::string();
}

TEST(DotWriter, AwkwardTextsComeOutOfGraphvizAsTheyWent)
{
    for (const EscapeCase &escape : awkwardTexts) {
        SCOPED_TRACE(escape.name);
        const std::string dot = toDot(modelWith(escape.text));
        const auto run = testsupport::runDot(QByteArray::fromStdString(dot));
        // Skipping inside the loop ends the whole test at the first case when `dot` is missing.
        if (!run)
            GTEST_SKIP() << "Graphviz's dot is not installed (scripts/packages.txt installs it)";
        ASSERT_EQ(run->exitCode, 0) << firstRun(run) << "\n" << dot;
        const auto texts = testsupport::svgTexts(run->svg);
        ASSERT_TRUE(texts);
        const QString expected = QString::fromStdString(escape.text);
        EXPECT_TRUE(texts->contains(expected)) << texts->join('\n').toStdString();
        EXPECT_TRUE(texts->contains(QStringLiteral("REL") + expected));
        EXPECT_TRUE(texts->contains(QStringLiteral("col_") + expected));
        EXPECT_TRUE(texts->contains(QStringLiteral("a.") + expected + QStringLiteral(" = b.x")));
    }
}

TEST(DotWriter, LineBreaksOfAJoinTextBecomeLinesOfItsLabel)
{
    DiagramModel model;
    model.central = {"PED01", {"cod_emp"}};
    model.relations.push_back(
        {{"CLI01", {"cod_emp"}}, "a.cod_emp = b.cod_emp\r\nAND a.x = b.x\ny"});
    // Each line ending, whether CR-LF, LF or a lone CR, becomes one `\l`, the Graphviz escape that
    // ends a left-aligned line. CR-LF therefore gives a single break, not two.
    EXPECT_EQ(dotLabelText("a\r\nb\nc\rd"), "a\\lb\\lc\\ld");
    const auto run = testsupport::runDot(QByteArray::fromStdString(toDot(model)));
    if (!run)
        GTEST_SKIP() << "Graphviz's dot is not installed";
    ASSERT_EQ(run->exitCode, 0) << firstRun(run);
    const auto texts = testsupport::svgTexts(run->svg);
    ASSERT_TRUE(texts);
    for (const char *line : {"a.cod_emp = b.cod_emp", "AND a.x = b.x", "y"})
        EXPECT_TRUE(texts->contains(QString::fromUtf8(line))) << line;
}

TEST(DotWriter, OneNodePerTableAndOneEdgePerRelationRow)
{
    DiagramModel model;
    model.central = {"PED01", {"cod_art", "cod_cli"}};
    model.relations = {{{"CLI01", {"cod_cli"}}, "a.cod_cli = b.cod_cli"},
                       {{"ART01", {"cod_art"}}, "a.cod_art = b.cod_art"},
                       {{"CLI01", {"cod_cli_fac"}}, "a.cod_cli_fac = b.cod_cli"}};
    const std::string dot = toDot(model);
    // Nodes are numbered in order of first appearance: `t0` is the central table, then `CLI01` and
    // `ART01`. `CLI01` appears twice but gets one node, whose columns are merged in the order they
    // appear. Each relation row keeps its own edge, so `t0 -> t1` is written twice.
    EXPECT_EQ(dot, "digraph \"PED01\" {\n"
                   "  graph [rankdir=LR, charset=\"UTF-8\"];\n"
                   "  node [shape=record, fontname=\"Helvetica\", fontsize=10];\n"
                   "  edge [fontname=\"Helvetica\", fontsize=8];\n"
                   "  t0 [label=\"{PED01|cod_art\\lcod_cli\\l}\"];\n"
                   "  t1 [label=\"{CLI01|cod_cli\\lcod_cli_fac\\l}\"];\n"
                   "  t2 [label=\"{ART01|cod_art\\l}\"];\n"
                   "  t0 -> t1 [label=\"a.cod_cli = b.cod_cli\"];\n"
                   "  t0 -> t2 [label=\"a.cod_art = b.cod_art\"];\n"
                   "  t0 -> t1 [label=\"a.cod_cli_fac = b.cod_cli\"];\n"
                   "}\n");
}

TEST(DotWriter, ARelationToTheTableItselfLoopsOnItsNode)
{
    DiagramModel model;
    model.central = {"EMP01", {"cod_emp"}};
    model.relations = {{{"EMP01", {"cod_emp_mat"}}, "a.cod_emp_mat = b.cod_emp"}};
    const std::string dot = toDot(model);
    // A relation to the table itself adds its column to the central node instead of creating a
    // second node.
    EXPECT_NE(dot.find("t0 [label=\"{EMP01|cod_emp\\lcod_emp_mat\\l}\"];"), std::string::npos);
    EXPECT_NE(dot.find("t0 -> t0 "), std::string::npos);
    EXPECT_EQ(dot.find("t1"), std::string::npos);
}

} // namespace
