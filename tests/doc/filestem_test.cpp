/*
 * Checks the pure helpers of the documentation program. `fileStem` and `codeOfStem` turn table
 * codes into file stems and back. `htmlEscaped` and `linkTo` build page text and links,
 * `tablePage` renders a table page, and `Progress::bar` draws the progress bar. The stem tests
 * check both directions on each case, so every code has one stem and that stem leads back to it.
 */
#include "filestem.h"
#include "htmlpages.h"
#include "progress.h"

#include <gtest/gtest.h>

using namespace doc;

namespace {

struct StemCase
{
    std::string code;
    std::string stem;
};

TEST(FileStem, UnsafeBytesArePercentEncodedAndComeBack)
{
    // Letters, digits, `_` and `-` stay as they are. Every other byte becomes `%` and two
    // upper-case hex digits, one per UTF-8 byte: "í" gives `%C3%AD`. Dots are always encoded, so
    // no stem is "." or "..". The empty code maps to a lone "%", which still makes a file name.
    const StemCase cases[] = {
        {"CLI01", "CLI01"},
        {"a_b-C9", "a_b-C9"},
        {"O'BRIEN", "O%27BRIEN"},
        {"a/b", "a%2Fb"},
        {"..", "%2E%2E"},
        {".hidden", "%2Ehidden"},
        {"dos palabras", "dos%20palabras"},
        {"Países", "Pa%C3%ADses"},
        {"100%", "100%25"},
        {"a\\b:c*?", "a%5Cb%3Ac%2A%3F"},
        {"", "%"},
    };
    for (const StemCase &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(fileStem(c.code), c.stem);
        EXPECT_EQ(codeOfStem(c.stem), c.code);
    }
}

TEST(FileStem, TextsNoCodeGivesAreRefused)
{
    // Only the exact form `fileStem` writes is accepted. These are refused: a truncated or non-hex
    // escape, an escape of a byte written plainly such as `%41`, a raw blank or dot, and
    // lower-case hex.
    for (const char *stem : {"", "%2", "%zz", "%41", "a%", "a b", "a.b", "%2e"})
        EXPECT_EQ(codeOfStem(stem), std::nullopt) << stem;
}

TEST(HtmlPages, TextIsEscapedAndLinksEscapeThePercentSign)
{
    EXPECT_EQ(htmlEscaped("<a href=\"x\">O'B & C</a>"),
              "&lt;a href=&quot;x&quot;&gt;O&#39;B &amp; C&lt;/a&gt;");
    // The percent sign of the stem is escaped again in a link: `O'BRIEN` gives the stem
    // `O%27BRIEN`, and the link `O%2527BRIEN.html`.
    EXPECT_EQ(linkTo("O'BRIEN", ".html"), "O%2527BRIEN.html");
    EXPECT_EQ(linkTo("CLI01", ".svg"), "CLI01.svg");
}

TEST(HtmlPages, ATablePageLinksOnlyToTablesThatHaveOne)
{
    TablePage page;
    page.entry = {"PED01", "VEN", "Pedidos <de> clientes"};
    page.outgoing = {{"PED01", "CLI01", "a.x = b.x"}, {"PED01", "GONE1", "a.y = b.y"}};
    page.incoming = {{"FAC01", "PED01", "a.p = b.p\nand a.q < b.q"}};
    page.hasPictures = true;
    // The predicate says which codes have a page. `GONE1` has none, so it is shown as code text
    // instead of a link.
    const std::string html =
        tablePage(page, [](const std::string &code) { return code != "GONE1"; });
    EXPECT_NE(html.find("href=\"CLI01.html\""), std::string::npos);
    EXPECT_EQ(html.find("href=\"GONE1.html\""), std::string::npos);
    EXPECT_NE(html.find("<code>GONE1</code>"), std::string::npos);
    EXPECT_NE(html.find("href=\"FAC01.html\""), std::string::npos);
    EXPECT_NE(html.find("Pedidos &lt;de&gt; clientes"), std::string::npos);
    // Line breaks of a join text are kept, and its comparison signs are escaped.
    EXPECT_NE(html.find("a.p = b.p\nand a.q &lt; b.q"), std::string::npos);
    EXPECT_NE(html.find("src=\"PED01.svg\""), std::string::npos);
}

TEST(ProgressBar, FillsInProportion)
{
    // The number of filled cells is `done` over `total`, times `width`; 5 of 10 in 10 cells fills
    // 5.
    EXPECT_EQ(Progress::bar(0, 10, 10), "[          ]");
    EXPECT_EQ(Progress::bar(5, 10, 10), "[#####     ]");
    EXPECT_EQ(Progress::bar(10, 10, 10), "[##########]");
    // A zero total is shown as a full bar instead of dividing by zero.
    EXPECT_EQ(Progress::bar(0, 0, 4), "[####]");
}

} // namespace
