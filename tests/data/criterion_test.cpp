/*
 * Checks parseCriterion, which accepts a single test of the form column = 'value' and raises
 * BadArguments on anything else. Inside the value a doubled quote stands for one quote, so a text
 * shaped like an injection stays one literal value. Blanks around the parts are ignored but kept
 * inside the quotes, and a bracketed column name may hold a space.
 */
#include "criterion.h"

#include "runtimeerror.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase
{
    const char *text;
    const char *column;
    const char *value;
};

TEST(CriterionTest, ReadsColumnAndValue)
{
    const ParseCase cases[] = {
        {"cod_fil = 'ART01'", "cod_fil", "ART01"},
        {"cod_fil='ART01'", "cod_fil", "ART01"},
        {" \tcod_fil  =  'ART01' ", "cod_fil", "ART01"},
        {"cod_fil = ''", "cod_fil", ""},
        {"cod_fil = 'O''BRIEN'", "cod_fil", "O'BRIEN"},
        {"cod_fil = ''''", "cod_fil", "'"},
        {"cod_fil = 'x'' OR ''1''=''1'", "cod_fil", "x' OR '1'='1"},
        {"cod_fil = ' ART01 '", "cod_fil", " ART01 "},
        {"[cod fil] = 'a'", "cod fil", "a"},
        {"cod_fil = 'Artículos'", "cod_fil", "Artículos"},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.text);
        const Criterion criterion = parseCriterion(c.text);
        EXPECT_EQ(criterion.column, c.column);
        EXPECT_EQ(criterion.value, c.value);
    }
}

TEST(CriterionTest, RefusesAnythingElse)
{
    // Rejected forms: missing parts, an unquoted or unclosed value, reversed sides, ==, two
    // literals, a lone quote inside, a leading digit, and empty or unclosed brackets.
    for (const char *text : {"", "cod_fil", "cod_fil =", "cod_fil = 'a", "cod_fil = a",
                             "'a' = cod_fil", "cod_fil == 'a'", "cod_fil = 'a' 'b'",
                             "cod_fil = 'O'BRIEN'", "1cod = 'a'", "[] = 'a'", "[cod = 'a'"}) {
        SCOPED_TRACE(text);
        try {
            parseCriterion(text);
            ADD_FAILURE() << "accepted";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), errnum::BadArguments);
        }
    }
}

} // namespace
