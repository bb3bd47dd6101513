/*
 * Tests Recordset and Connection with every ODBC driver against a catalog of three rows whose
 * short descriptions are text, NULL and empty. Most tests open a query through the fixture's
 * connection and walk it with MoveFirst, MoveNext and Eof. They check counts, row order, NULL
 * handling, column lookup, UTF-8 text, long values and reopening. Misuse and server failures are
 * checked through the error numbers they raise, which runtimeErrorOf and odbcErrorOf catch.
 */
#include "datalayertest.h"

#include <functional>

namespace {

using Values = std::vector<std::optional<std::string>>;

class RecordsetTest : public DataLayerTest
{
protected:
    void SetUp() override
    {
        DataLayerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests below expect the rows in this order, CLI01, ART01 and PAI01, with desc_fil
        // holding "Clientes", NULL and an empty string.
        dictionary().execute({
            catalogRow("CLI01", "GES", "Clientes", "Clientes"),
            catalogRow("ART01", "GES", "Artículos", std::nullopt),
            catalogRow("PAI01", "GEN", "Países", ""),
        });
    }
};

TEST_P(RecordsetTest, CountIsExactBeforeAnyRowIsRead)
{
    Recordset catalog = open("Select * from PUB.g_filec");
    EXPECT_EQ(catalog.State(), 1);
    // The count is 3 right after opening, before any row is read, and the cursor is already on the
    // first row.
    EXPECT_EQ(catalog.RecordCount(), 3);
    EXPECT_FALSE(catalog.Eof());
    EXPECT_EQ(catalog.Fields("cod_fil"), "CLI01");
}

TEST_P(RecordsetTest, RowsComeInQueryOrderAndCanBeRevisited)
{
    Recordset catalog = open("Select * from PUB.g_filec");
    EXPECT_EQ(remaining(catalog, "cod_fil"), (Values{"CLI01", "ART01", "PAI01"}));
    EXPECT_TRUE(catalog.Eof());
    catalog.MoveFirst();
    EXPECT_EQ(remaining(catalog, "cod_fil"), (Values{"CLI01", "ART01", "PAI01"}));
}

TEST_P(RecordsetTest, EmptyResultIsOpenWithNoRows)
{
    // SetUp inserts no relations, so this query matches nothing.
    Recordset relations = open("Select * from PUB.g_filer where cod_fil = 'CLI01'");
    EXPECT_EQ(relations.State(), 1);
    EXPECT_EQ(relations.RecordCount(), 0);
    EXPECT_TRUE(relations.Eof());
    relations.MoveFirst();
    EXPECT_TRUE(relations.Eof());
}

TEST_P(RecordsetTest, NullIsToldApartFromEmptyText)
{
    Recordset catalog = open("Select * from PUB.g_filec");
    // Fields returns an optional, so NULL comes back as nullopt while the empty string comes back
    // as a present empty value.
    EXPECT_EQ(remaining(catalog, "desc_fil"), (Values{"Clientes", std::nullopt, ""}));

    catalog.MoveFirst();
    catalog.MoveNext();
    // Unlike Fields, text raises InvalidUseOfNull on a NULL value, with that fixed description.
    const RuntimeError error = runtimeErrorOf([&] { catalog.text("desc_fil"); });
    EXPECT_EQ(error.number(), errnum::InvalidUseOfNull);
    EXPECT_EQ(error.description(), "Uso no válido de Null");
    catalog.MoveNext();
    EXPECT_EQ(catalog.text("desc_fil"), "");
}

TEST_P(RecordsetTest, ColumnsAreFoundWhateverTheirLetterCase)
{
    Recordset catalog = open("Select * from PUB.g_filec");
    for (const char *name : {"cod_fil", "COD_FIL", "Cod_Fil"})
        EXPECT_EQ(catalog.text(name), "CLI01") << name;
}

TEST_P(RecordsetTest, AccentedTextArrivesAsUtf8)
{
    Recordset catalog = open("Select * from PUB.g_filec");
    catalog.MoveNext();
    // The raw bytes compared here are the UTF-8 form of the inserted Artículos.
    EXPECT_EQ(catalog.text("desl_fil"), "Art\xc3\xad"
                                        "culos");
}

TEST_P(RecordsetTest, LongTextsComeWhole)
{
    // Far longer than one read of the driver, with line ends inside, as long join texts are.
    std::string join;
    // Pairs are appended until the text reaches at least 40000 characters, and their \r\n line
    // ends must come back unchanged.
    for (int i = 0; join.size() < 40000; ++i)
        join += "A.col_" + std::to_string(i) + " = B.col_" + std::to_string(i) + "\r\n";
    dictionary().execute({relationRow("CLI01", 1, "FAC01", join)});

    Recordset relations = open("Select * from PUB.g_filer where cod_fil = 'CLI01'");
    EXPECT_EQ(relations.text("join_fir"), join);
}

TEST_P(RecordsetTest, ReopeningGivesFreshRows)
{
    Recordset catalog = open("Select * from PUB.g_filec");
    catalog.MoveNext();
    dictionary().execute({catalogRow("FAC01", "GES", "Facturas")});
    // The row inserted after opening shows up only after Close and a new Open, and Close sets
    // State to 0.
    catalog.Close();
    EXPECT_EQ(catalog.State(), 0);
    catalog.Open("Select * from PUB.g_filec", connection());
    EXPECT_EQ(catalog.RecordCount(), 4);
    EXPECT_EQ(catalog.text("cod_fil"), "CLI01");
}

struct MisuseCase
{
    const char *name;
    // Each call receives both the result set and its own connection, so a case can close either
    // one.
    std::function<void(Recordset &, Connection &)> call;
    std::int32_t number;
};

TEST_P(RecordsetTest, MisuseRaisesTheDataObjectsErrors)
{
    const auto closed = [](Recordset &recordset, Connection &) { recordset.Close(); };
    const auto atEnd = [](Recordset &recordset, Connection &) {
        while (!recordset.Eof())
            recordset.MoveNext();
    };
    const std::vector<MisuseCase> cases = {
        {"field of a closed result set",
         [&](Recordset &r, Connection &c) {
             closed(r, c);
             r.Fields("cod_fil");
         },
         errnum::OperationNotAllowedWhenClosed},
        {"end test of a closed result set",
         [&](Recordset &r, Connection &c) {
             closed(r, c);
             r.Eof();
         },
         errnum::OperationNotAllowedWhenClosed},
        {"search on a closed result set",
         [&](Recordset &r, Connection &c) {
             closed(r, c);
             r.Find("cod_fil = 'CLI01'");
         },
         errnum::OperationNotAllowedWhenClosed},
        {"count of a closed result set",
         [&](Recordset &r, Connection &c) {
             closed(r, c);
             r.RecordCount();
         },
         errnum::OperationNotAllowedWhenClosed},
        {"field at end of rows",
         [&](Recordset &r, Connection &c) {
             atEnd(r, c);
             r.Fields("cod_fil");
         },
         errnum::NoCurrentRecord},
        {"text at end of rows",
         [&](Recordset &r, Connection &c) {
             atEnd(r, c);
             r.text("cod_fil");
         },
         errnum::NoCurrentRecord},
        {"moving past the end",
         [&](Recordset &r, Connection &c) {
             atEnd(r, c);
             r.MoveNext();
         },
         errnum::NoCurrentRecord},
        {"unknown column", [](Recordset &r, Connection &) { r.Fields("no_existe"); },
         errnum::ItemNotFound},
        {"opening an open result set",
         [](Recordset &r, Connection &c) { r.Open("Select * from PUB.g_filec", c); },
         errnum::OperationNotAllowedWhenOpen},
        {"opening on a closed connection",
         [](Recordset &, Connection &c) {
             c.Close();
             Recordset other;
             other.Open("Select * from PUB.g_filec", c);
         },
         errnum::ConnectionNotUsable},
    };
    for (const MisuseCase &misuse : cases) {
        SCOPED_TRACE(misuse.name);
        // Each case gets a connection of its own, because the last case closes its connection and
        // must not affect the fixture's connection.
        Connection own;
        own.Open(dictionary().readerConnectionString());
        Recordset catalog;
        catalog.Open("Select * from PUB.g_filec", own);
        const RuntimeError error = runtimeErrorOf([&] { misuse.call(catalog, own); });
        EXPECT_EQ(error.number(), misuse.number);
        EXPECT_FALSE(error.description().empty());
    }
}

TEST_P(RecordsetTest, ClosingTwiceIsHarmless)
{
    Recordset catalog = open("Select * from PUB.g_filec");
    catalog.Close();
    // A second Close raises nothing, unlike the operations on a closed result set above, which
    // raise OperationNotAllowedWhenClosed.
    EXPECT_NO_THROW(catalog.Close());
    EXPECT_EQ(catalog.State(), 0);
}

TEST_P(RecordsetTest, QueryTheServerRejectsCarriesItsDiagnostics)
{
    Recordset recordset;
    const OdbcError error =
        odbcErrorOf([&] { recordset.Open("Select * from PUB.no_existe", connection()); });
    EXPECT_EQ(error.number(), errnum::DataSource);
    // SQLite's driver reports a failed statement as a general error with SQLite's own result
    // code (SQLITE_ERROR); psqlODBC and MariaDB's driver pass the server's state on, psqlODBC
    // with a code of its own and MariaDB's driver with the server's error number.
    struct Expected
    {
        const char *state;
        std::int32_t code;
    };
    const Expected expected = GetParam() == BackendKind::SQLite       ? Expected{"HY000", 1}
                              : GetParam() == BackendKind::PostgreSQL ? Expected{"42P01", 1}
                                                                      : Expected{"42S02", 1146};
    EXPECT_EQ(error.sqlState(), expected.state) << error.description();
    EXPECT_EQ(error.nativeCode(), expected.code) << error.description();
    // The description must name the missing table, which shows that the server's message is
    // carried into the error.
    EXPECT_NE(error.description().find("no_existe"), std::string::npos) << error.description();
    // The failed Open leaves the result set closed.
    EXPECT_EQ(recordset.State(), 0);
}

INSTANTIATE_ON_EVERY_DRIVER(RecordsetTest);

} // namespace
