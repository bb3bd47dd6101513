#include "datalayertest.h"

#include "msubclass_data.h"

namespace {

// The program-wide objects on a test dictionary: the connection is made here, as
// connectDatabase would, but on the test's own data source.
class MSubclassTest : public DataLayerTest
{
protected:
    void SetUp() override
    {
        DataLayerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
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
        MSubclass::dbConnection = std::make_shared<Connection>();
        MSubclass::relationRows = std::make_shared<Recordset>();
        MSubclass::tableCatalog = std::make_shared<Recordset>();
        MSubclass::dbConnection->Open(dictionary().readerConnectionString());
    }

    void TearDown() override
    {
        MSubclass::tableCatalog.reset();
        MSubclass::relationRows.reset();
        MSubclass::dbConnection.reset();
        MSubclass::sqlText.clear();
    }
};

TEST_P(MSubclassTest, CatalogQueryTextAndFirstRow)
{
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
    const std::vector<RelationQueryCase> cases = {
        {"ART01", prefix + "'ART01'", {"PEL01", "ALL01"}},
        {"", prefix + "''", {}},
        {"O'BRIEN", prefix + "'O''BRIEN'", {"CLI01", "ART01"}},
        {"x' OR '1'='1", prefix + "'x'' OR ''1''=''1'", {}},
        {"ART01 ", prefix + "'ART01 '", {}},
        {"SIN01", prefix + "'SIN01'", {}},
    };
    for (const RelationQueryCase &query : cases) {
        SCOPED_TRACE(query.code);
        const std::string code = query.code;
        MSubclass::openRelationRows(code);
        EXPECT_EQ(code, query.code);
        EXPECT_EQ(MSubclass::sqlText, query.expectedText);
        Recordset &rows = *MSubclass::relationRows;
        EXPECT_EQ(rows.RecordCount(), static_cast<std::int32_t>(query.expectedRelated.size()));
        EXPECT_EQ(remaining(rows, "cod_fild"), query.expectedRelated);
    }
}

TEST_P(MSubclassTest, IncomingRelationsQuoteTheCodeAndLeaveTheSharedRowsAlone)
{
    MSubclass::openRelationRows("ART01");
    const std::string sharedText = MSubclass::sqlText;
    const std::vector<RelationQueryCase> cases = {
        {"ART01", {}, {"O'BRIEN", "x"}}, {"CLI01", {}, {"O'BRIEN"}}, {"O'BRIEN", {}, {}},
        {"x' OR '1'='1", {}, {}},        {"ART01 ", {}, {}},         {"", {}, {}},
    };
    for (const RelationQueryCase &query : cases) {
        SCOPED_TRACE(query.code);
        Recordset rows = MSubclass::openIncomingRelationRows(query.code);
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
    EXPECT_EQ(MSubclass::relationRows->RecordCount(), 2);
}

TEST_P(MSubclassTest, OutgoingRelationsInAResultOfTheirOwnFollowTheSharedOrder)
{
    MSubclass::openRelationRows("CLI01");
    Recordset rows = MSubclass::openOutgoingRelationRows("O'BRIEN");
    EXPECT_EQ(remaining(rows, "cod_fild"),
              (std::vector<std::optional<std::string>>{"CLI01", "ART01"}));
    EXPECT_EQ(MSubclass::relationRows->RecordCount(), 0);
    EXPECT_EQ(MSubclass::sqlText, "Select * from PUB.g_filer where cod_fil = 'CLI01'");
}

TEST_P(MSubclassTest, TableWithoutRelationsGivesAnOpenEmptyResult)
{
    MSubclass::openRelationRows("CLI01");
    EXPECT_EQ(MSubclass::relationRows->State(), 1);
    EXPECT_EQ(MSubclass::relationRows->RecordCount(), 0);
    EXPECT_TRUE(MSubclass::relationRows->Eof());
}

TEST_P(MSubclassTest, CatalogSearchForAMissingCodeEndsTheRows)
{
    MSubclass::openTableCatalog();
    MSubclass::tableCatalog->MoveFirst();
    MSubclass::tableCatalog->Find(MSubclass::catalogCriterion("ARH01"));
    EXPECT_TRUE(MSubclass::tableCatalog->Eof());
    EXPECT_EQ(runtimeErrorOf([] { MSubclass::tableCatalog->text("cod_bas"); }).number(),
              errnum::NoCurrentRecord);
}

INSTANTIATE_ON_EVERY_DRIVER(MSubclassTest);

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
