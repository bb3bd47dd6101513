/*
 * Tests Recordset::Find on the catalog table with every ODBC driver. The cases check which row a
 * forward search lands on from the current position, how skip and the start option change that,
 * and which criteria are refused. SetUp inserts five rows, among them a NULL code and two codes
 * that differ only in letter case, and opens the catalog once. Each test then positions the cursor
 * itself before searching. position folds the outcomes of a search (a code, NULL or the end of
 * rows) into one string, so each case needs a single comparison.
 */
#include "datalayertest.h"

#include "msubclass_data.h"

namespace {

class FindTest : public DataLayerTest
{
protected:
    void SetUp() override
    {
        DataLayerTest::SetUp();
        // When the base setup was skipped or failed there is no usable dictionary, so no rows are
        // inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The cases below expect the rows in this insertion order: CLI01 at 0, O'BRIEN at 1, the
        // NULL code at 2, ART01 at 3 and art01 at 4, and they count MoveNext calls against it.
        dictionary().execute({
            catalogRow("CLI01", "GES", "Clientes"),
            catalogRow("O'BRIEN", "GES", "Tabla con apóstrofo"),
            catalogRow(std::nullopt, "GEN", "Sin código"),
            catalogRow("ART01", "GES", "Artículos"),
            catalogRow("art01", "ALM", "Artículos en minúsculas"),
        });
        m_catalog = open("Select * from PUB.g_filec");
    }

    /// The current row's code, or "EOF".
    std::string position() const
    {
        // A row whose code is NULL reads as the text NULL.
        return m_catalog.Eof() ? "EOF" : m_catalog.Fields("cod_fil").value_or("NULL");
    }

    Recordset m_catalog;
};

struct SearchCase
{
    const char *name;
    int movesBefore; // MoveNext calls after opening
    std::string criterion;
    std::int32_t skip;
    std::string expected;
};

TEST_P(FindTest, SearchesForwardFromTheCurrentRow)
{
    // For example, in "skip passes over the current row", three moves land on ART01, skip 1 starts
    // the search at art01, and no later row matches, so the result is EOF.
    const std::vector<SearchCase> cases = {
        {"hit further on", 0, "cod_fil = 'ART01'", 0, "ART01"},
        {"hit on the current row", 3, "cod_fil = 'ART01'", 0, "ART01"},
        {"row before the current one is not seen", 3, "cod_fil = 'CLI01'", 0, "EOF"},
        {"miss leaves the end of rows", 0, "cod_fil = 'FAC01'", 0, "EOF"},
        {"values compare exactly", 0, "cod_fil = 'art01'", 0, "art01"},
        {"skip passes over the current row", 3, "cod_fil = 'ART01'", 1, "EOF"},
        {"skip from the first row", 0, "cod_fil = 'CLI01'", 1, "EOF"},
        {"doubled apostrophe", 0, "cod_fil = 'O''BRIEN'", 0, "O'BRIEN"},
        {"blanks around the parts", 0, "  cod_fil='ART01'  ", 0, "ART01"},
        {"column name in any case", 0, "COD_FIL = 'ART01'", 0, "ART01"},
        {"other column", 0, "cod_bas = 'ALM'", 0, "art01"},
        {"blanks in the value count", 0, "cod_fil = 'ART01 '", 0, "EOF"},
    };
    for (const SearchCase &search : cases) {
        SCOPED_TRACE(search.name);
        // Each case rewinds first, so a case that ends at EOF does not affect the next one.
        m_catalog.MoveFirst();
        for (int i = 0; i < search.movesBefore; ++i)
            m_catalog.MoveNext();
        m_catalog.Find(search.criterion, search.skip, Recordset::SearchDirection::Forward);
        EXPECT_EQ(position(), search.expected);
    }
}

TEST_P(FindTest, SearchFromTheEndOfRowsStaysThere)
{
    m_catalog.Find("cod_fil = 'FAC01'");
    ASSERT_TRUE(m_catalog.Eof());
    // This second search starts from EOF and stays there, even though a CLI01 row exists.
    m_catalog.Find("cod_fil = 'CLI01'");
    EXPECT_TRUE(m_catalog.Eof());
    EXPECT_EQ(runtimeErrorOf([&] { m_catalog.Fields("cod_bas"); }).number(),
              errnum::NoCurrentRecord);
}

TEST_P(FindTest, SearchCanStartAtTheFirstRow)
{
    m_catalog.Find("cod_fil = 'FAC01'");
    // SearchStart::First restarts from the first row even though the previous miss left the cursor
    // at EOF.
    m_catalog.Find("cod_fil = 'CLI01'", 0, Recordset::SearchDirection::Forward,
                   Recordset::SearchStart::First);
    EXPECT_EQ(position(), "CLI01");
}

TEST_P(FindTest, CatalogCriterionFindsCodesWithApostrophes)
{
    for (const std::string code : {"O'BRIEN", "ART01", "CLI01"}) {
        m_catalog.MoveFirst();
        m_catalog.Find(MSubclass::catalogCriterion(code));
        EXPECT_EQ(position(), code);
    }
    m_catalog.MoveFirst();
    // The injected text stays inside one quoted value, so it matches no code instead of matching
    // every row.
    m_catalog.Find(MSubclass::catalogCriterion("x' OR '1'='1"));
    EXPECT_EQ(position(), "EOF");
}

TEST_P(FindTest, MalformedCriteriaAreRefused)
{
    // A criterion must be one column, an equals sign and one quoted literal with its inner
    // apostrophes doubled; anything else, including an empty string, raises BadArguments, while a
    // well-formed criterion naming an unknown column raises ItemNotFound.
    for (const char *criterion :
         {"cod_fil 'ART01'", "cod_fil = ART01", "cod_fil = 'ART01", "= 'ART01'",
          "cod_fil = 'ART01' and cod_bas = 'GES'", "cod_fil = 'O'BRIEN'", ""}) {
        SCOPED_TRACE(criterion);
        EXPECT_EQ(runtimeErrorOf([&] { m_catalog.Find(criterion); }).number(),
                  errnum::BadArguments);
    }
    EXPECT_EQ(runtimeErrorOf([&] { m_catalog.Find("no_existe = 'x'"); }).number(),
              errnum::ItemNotFound);
}

INSTANTIATE_ON_EVERY_DRIVER(FindTest);

} // namespace
