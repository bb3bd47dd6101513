/*
 * Tests the program-wide data objects that MSubclass keeps in static members: the connection, the
 * catalog, the shared relation rows and the text of the last query. SetUp fills the dictionary
 * with three tables and five relations, including a code with an apostrophe and a relation from x,
 * which is not in the catalog. It then creates the objects and opens the connection with the
 * reader's connection string. TearDown resets them all, because static members outlive each test
 * and MSubclassBeforeConnecting asserts that they start unset. The checks cover the query texts
 * and their quoting, row counts and order, and that readers returning a result set of their own
 * leave the shared one untouched.
 */
#include "datalayertest.h"

#include "msubclass_data.h"

#include <algorithm>
#include <utility>

namespace {

// The program-wide objects on a test dictionary: the connection is made here, as
// connectDatabase would, but on the test's own data source.
class MSubclassTest : public DataLayerTest
{
protected:
    void SetUp() override
    {
        DataLayerTest::SetUp();
        // When the base setup was skipped or failed there is no dictionary to fill or connect to.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The relations from ART01 are numbered 1 and 2, pointing to PEL01 and then ALL01; those
        // from O'BRIEN point to CLI01 and then ART01. The outgoing checks expect this order.
        dictionary().execute({
            catalogRow("ART01", "GES", "Artículos"),
            catalogRow("O'BRIEN", "GES", "Tabla con apóstrofo"),
            catalogRow("CLI01", "GES", "Clientes"),
            relationRow("ART01", 1, "PEL01", "ART01.cod_art = PEL01.cod_art"),
            relationRow("ART01", 2, "ALL01", "ART01.cod_art = ALL01.cod_art"),
            relationRow("O'BRIEN", 1, "CLI01", "O.cod_cli = CLI01.cod_cli"),
            relationRow("O'BRIEN", 2, "ART01", "O.cod_art = ART01.cod_art"),
            relationRow("x", 1, "ART01", "x.a = ART01.a"),
        });
        // The objects are created fresh for each test, because the open routines raise
        // ObjectVariableNotSet without them.
        MSubclass::dbConnection = std::make_shared<Connection>();
        MSubclass::relationRows = std::make_shared<Recordset>();
        MSubclass::tableCatalog = std::make_shared<Recordset>();
        // Only the reader's connection string is opened, so everything MSubclass runs goes through
        // the role that may only SELECT.
        MSubclass::dbConnection->Open(dictionary().readerConnectionString());
    }

    void TearDown() override
    {
        MSubclass::tableCatalog.reset();
        MSubclass::relationRows.reset();
        MSubclass::dbConnection.reset();
        // sqlText is cleared as well, because several tests compare it with the exact query they
        // expect.
        MSubclass::sqlText.clear();
    }
};

TEST_P(MSubclassTest, CatalogQueryTextAndFirstRow)
{
    // After opening, the catalog holds three rows, and the first is ART01 as inserted.
    MSubclass::openTableCatalog();
    EXPECT_EQ(MSubclass::sqlText, "Select * from PUB.g_filec");
    EXPECT_EQ(MSubclass::tableCatalog->RecordCount(), 3);
    EXPECT_EQ(MSubclass::tableCatalog->text("cod_fil"), "ART01");
}

TEST_P(MSubclassTest, OpeningTheCatalogTwiceStartsAfresh)
{
    MSubclass::openTableCatalog();
    MSubclass::tableCatalog->MoveNext();
    MSubclass::tableCatalog->MoveNext();
    // The row is inserted while the catalog is open and moved two rows on, so four rows and ART01
    // after reopening show that the catalog was queried again and rewound.
    dictionary().execute({catalogRow("FAC01", "GES", "Facturas")});
    MSubclass::openTableCatalog();
    EXPECT_EQ(MSubclass::tableCatalog->State(), 1);
    EXPECT_EQ(MSubclass::tableCatalog->RecordCount(), 4);
    EXPECT_EQ(MSubclass::tableCatalog->text("cod_fil"), "ART01");
}

struct RelationQueryCase
{
    std::string code;
    std::string expectedText;
    std::vector<std::optional<std::string>> expectedRelated;
};

TEST_P(MSubclassTest, RelationQueriesQuoteTheCode)
{
    const std::string prefix = "Select * from PUB.g_filer where cod_fil = ";
    // Only apostrophes are doubled: the injection attempt stays one literal and finds nothing,
    // "x\\" keeps its backslash in the text, and "ART01 " and "art01" find nothing because codes
    // compare exactly.
    const std::vector<RelationQueryCase> cases = {
        {"ART01", prefix + "'ART01'", {"PEL01", "ALL01"}},
        {"", prefix + "''", {}},
        {"O'BRIEN", prefix + "'O''BRIEN'", {"CLI01", "ART01"}},
        {"x' OR '1'='1", prefix + "'x'' OR ''1''=''1'", {}},
        {"ART01 ", prefix + "'ART01 '", {}},
        {"art01", prefix + "'art01'", {}},
        {"x\\", prefix + "'x\\'", {}},
        {"SIN01", prefix + "'SIN01'", {}},
    };
    for (const RelationQueryCase &query : cases) {
        SCOPED_TRACE(query.code);
        // The code is passed through a named copy and compared afterwards, which checks that
        // openRelationRows leaves its argument unchanged.
        const std::string code = query.code;
        MSubclass::openRelationRows(code);
        EXPECT_EQ(code, query.code);
        EXPECT_EQ(MSubclass::sqlText, query.expectedText);
        Recordset &rows = *MSubclass::relationRows;
        EXPECT_EQ(rows.RecordCount(), static_cast<std::int32_t>(query.expectedRelated.size()));
        // remaining reads the column from the current row to the end, and a freshly opened result
        // starts at its first row.
        EXPECT_EQ(remaining(rows, "cod_fild"), query.expectedRelated);
    }
}

struct IncomingCase
{
    std::string code;
    /// The tables that point at the code, in the related column, as the builder reads them.
    std::vector<std::optional<std::string>> expectedRelated;
    std::vector<std::optional<std::string>> expectedJoins;
};

TEST_P(MSubclassTest, IncomingRelationsListTheTablesThatPointHere)
{
    // This extra relation from CLI01 to O'BRIEN gives O'BRIEN an incoming relation as well.
    dictionary().execute({relationRow("CLI01", 1, "O'BRIEN", "CLI01.cod_ob = O.cod_ob")});
    // PEL01 is not in the catalog, yet ART01's relation to it is still listed as incoming.
    const std::vector<IncomingCase> cases = {
        {"ART01", {"O'BRIEN", "x"}, {"O.cod_art = ART01.cod_art", "x.a = ART01.a"}},
        {"O'BRIEN", {"CLI01"}, {"CLI01.cod_ob = O.cod_ob"}},
        {"CLI01", {"O'BRIEN"}, {"O.cod_cli = CLI01.cod_cli"}},
        {"x' OR '1'='1", {}, {}},
        {"PEL01", {"ART01"}, {"ART01.cod_art = PEL01.cod_art"}},
        {"NADIE", {}, {}},
    };
    for (const IncomingCase &query : cases) {
        SCOPED_TRACE(query.code);
        MSubclass::openIncomingRelationRows(query.code);
        // The query swaps cod_fil and cod_fild under each other's names, so each row has the shape
        // of an outgoing row whose table is the code that is pointed at.
        EXPECT_EQ(MSubclass::sqlText, "Select cod_fild as cod_fil, cod_fil as cod_fild, join_fir "
                                      "from PUB.g_filer where cod_fild = " +
                                          MSubclass::quoted(query.code));
        Recordset &rows = *MSubclass::relationRows;
        ASSERT_EQ(rows.RecordCount(), static_cast<std::int32_t>(query.expectedRelated.size()));
        // Every row names the code itself as its table, as an outgoing row does.
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext())
            EXPECT_EQ(rows.text("cod_fil"), query.code);
        rows.MoveFirst();
        auto related = remaining(rows, "cod_fild");
        rows.MoveFirst();
        auto joins = remaining(rows, "join_fir");
        // The order of rows is the server's; what is listed is not.
        std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> got, want;
        for (std::size_t i = 0; i < related.size(); ++i)
            got.emplace_back(related[i], joins[i]);
        for (std::size_t i = 0; i < query.expectedRelated.size(); ++i)
            want.emplace_back(query.expectedRelated[i], query.expectedJoins[i]);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST_P(MSubclassTest, IncomingRelationsQuoteTheCodeAndLeaveTheSharedRowsAlone)
{
    // The shared rows are opened first, so the test can check at the end that
    // readIncomingRelations changed neither sqlText nor those two ART01 rows.
    MSubclass::openRelationRows("ART01");
    const std::string sharedText = MSubclass::sqlText;
    // expectedText is unused here. expectedRelated lists the tables that point at the code, and
    // unlike the previous test they are checked in the listed order.
    const std::vector<RelationQueryCase> cases = {
        {"ART01", {}, {"O'BRIEN", "x"}}, {"CLI01", {}, {"O'BRIEN"}}, {"O'BRIEN", {}, {}},
        {"x' OR '1'='1", {}, {}},        {"ART01 ", {}, {}},         {"", {}, {}},
    };
    for (const RelationQueryCase &query : cases) {
        SCOPED_TRACE(query.code);
        Recordset rows = MSubclass::readIncomingRelations(query.code);
        // The three columns are cod_fil, cod_fild and join_fir, as the row checks below read them.
        EXPECT_EQ(rows.columnNames().size(), 3u);
        EXPECT_EQ(rows.RecordCount(), static_cast<std::int32_t>(query.expectedRelated.size()));
        for (const std::optional<std::string> &from : query.expectedRelated) {
            ASSERT_FALSE(rows.Eof());
            EXPECT_EQ(rows.Fields("cod_fil"), from);
            EXPECT_EQ(rows.Fields("cod_fild"), query.code);
            EXPECT_TRUE(rows.Fields("join_fir").has_value());
            rows.MoveNext();
        }
    }
    EXPECT_EQ(MSubclass::sqlText, sharedText);
    // The shared rows still hold the two ART01 relations opened before the loop.
    EXPECT_EQ(MSubclass::relationRows->RecordCount(), 2);
}

TEST_P(MSubclassTest, OutgoingRelationsInAResultOfTheirOwnFollowTheSharedOrder)
{
    MSubclass::openRelationRows("CLI01");
    // O'BRIEN's own rows come back as relation 1 and then 2, which are CLI01 and then ART01, while
    // the shared rows keep CLI01's empty result and its query text.
    Recordset rows = MSubclass::readOutgoingRelations("O'BRIEN");
    EXPECT_EQ(remaining(rows, "cod_fild"),
              (std::vector<std::optional<std::string>>{"CLI01", "ART01"}));
    EXPECT_EQ(MSubclass::relationRows->RecordCount(), 0);
    EXPECT_EQ(MSubclass::sqlText, "Select * from PUB.g_filer where cod_fil = 'CLI01'");
}

TEST_P(MSubclassTest, TableWithoutRelationsGivesAnOpenEmptyResult)
{
    MSubclass::openRelationRows("CLI01");
    // State 1 means open, so a table with no relations yields an open result already at EOF, not a
    // closed one.
    EXPECT_EQ(MSubclass::relationRows->State(), 1);
    EXPECT_EQ(MSubclass::relationRows->RecordCount(), 0);
    EXPECT_TRUE(MSubclass::relationRows->Eof());
}

TEST_P(MSubclassTest, CatalogSearchForAMissingCodeEndsTheRows)
{
    MSubclass::openTableCatalog();
    MSubclass::tableCatalog->MoveFirst();
    // ARH01 is not in the catalog, so the search leaves the cursor at EOF, where reading a field
    // raises NoCurrentRecord.
    MSubclass::tableCatalog->Find(MSubclass::catalogCriterion("ARH01"));
    EXPECT_TRUE(MSubclass::tableCatalog->Eof());
    EXPECT_EQ(runtimeErrorOf([] { MSubclass::tableCatalog->text("cod_bas"); }).number(),
              errnum::NoCurrentRecord);
}

INSTANTIATE_ON_EVERY_DRIVER(MSubclassTest);

// This test needs no database. quoted doubles apostrophes and leaves blanks and double quotes as
// they are, so two apostrophes become six characters: the outer pair plus two doubled ones.
TEST(MSubclassQuoting, DoublesApostrophesOnly)
{
    EXPECT_EQ(MSubclass::quoted("ART01"), "'ART01'");
    EXPECT_EQ(MSubclass::quoted(""), "''");
    EXPECT_EQ(MSubclass::quoted("O'BRIEN"), "'O''BRIEN'");
    EXPECT_EQ(MSubclass::quoted("''"), "''''''");
    EXPECT_EQ(MSubclass::quoted(" a\"b "), "' a\"b '");
    EXPECT_EQ(MSubclass::catalogCriterion("ART01"), "cod_fil = 'ART01'");
    EXPECT_EQ(MSubclass::catalogCriterion("O'BRIEN"), "cod_fil = 'O''BRIEN'");
}

// This test runs outside the fixture, so the static objects are still unset and each open routine
// raises ObjectVariableNotSet.
TEST(MSubclassBeforeConnecting, OpenRoutinesNeedTheObjects)
{
    ASSERT_FALSE(MSubclass::tableCatalog);
    EXPECT_EQ(runtimeErrorOf([] { MSubclass::openTableCatalog(); }).number(),
              errnum::ObjectVariableNotSet);
    EXPECT_EQ(runtimeErrorOf([] { MSubclass::openRelationRows("ART01"); }).number(),
              errnum::ObjectVariableNotSet);
    EXPECT_EQ(runtimeErrorOf([] { MSubclass::openIncomingRelationRows("ART01"); }).number(),
              errnum::ObjectVariableNotSet);
}

} // namespace
