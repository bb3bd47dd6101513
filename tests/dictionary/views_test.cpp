/*
 * Checks the dictionary views on each database engine: the relations view `PUB.g_filer`, the
 * catalog view `PUB.g_filec`, the program's own queries against them through the `MSubclass`
 * statics, and that the reading role cannot change them. `SetUp` builds a `ForeignKeyDatabase`
 * from the fixture schema, adds a table comment where the engine keeps one, and opens a connection
 * as the reading role. `TearDown` clears the `MSubclass` statics, which
 * `ProgramQueriesReadTheViews` fills, so that no connection or recordset carries over to the next
 * test or engine.
 */
#include "dictionarytest.h"
#include "foreignkeydatabase.h"

#include "msubclass_data.h"

#include <memory>

namespace {

// The comment one table is given, where the engine keeps table comments.
std::vector<std::string> commentStatements(BackendKind kind)
{
    switch (kind) {
    // SQLite gets no comment statement, so the catalog test expects the fallback description
    // "Tabla clientes" for it.
    case BackendKind::SQLite:
        return {};
    case BackendKind::PostgreSQL:
        return {"COMMENT ON TABLE clientes IS 'Clientes del grupo'"};
    case BackendKind::MariaDB:
        return {"ALTER TABLE clientes COMMENT = 'Clientes del grupo'"};
    }
    // Reached only if `kind` holds a value outside the three enumerators.
    return {};
}

class DictionaryViewsTest : public testing::TestWithParam<BackendKind>
{
protected:
    void SetUp() override
    {
        // Comes first, so no database is built for an engine whose test is skipped.
        SKIP_WITHOUT_SERVER(GetParam());
        m_database =
            std::make_unique<ForeignKeyDatabase>(GetParam(), ENLAZURES_FIXTURE_SCHEMA, true);
        // Runs after the schema is built, because the statements name the table `clientes`.
        m_database->execute(commentStatements(GetParam()));
        // Every query in these tests goes through the reader connection string, so the views are
        // read as the reading role.
        m_connection.Open(m_database->readerConnectionString());
    }

    void TearDown() override
    {
        // The statics are shared by every test and every engine parameter, so they are reset even
        // for tests that never set them.
        MSubclass::tableCatalog.reset();
        MSubclass::relationRows.reset();
        MSubclass::dbConnection.reset();
        MSubclass::sqlText.clear();
    }

    ForeignKeyDatabase &database() { return *m_database; }
    Connection &connection() { return m_connection; }

private:
    std::unique_ptr<ForeignKeyDatabase> m_database;
    Connection m_connection;
};

TEST_P(DictionaryViewsTest, RelationsViewHasOneRowPerForeignKey)
{
    // One row per foreign key. `clientes` to `pedidos` appears twice, once for `cliente_env` and
    // once for `cliente_fac`. The two-column key from `pedidos` to `lineas` is a single row whose
    // condition joins both columns with "and". `empleados` relates to itself. That makes seven
    // rows, the count the role test checks again.
    const std::vector<RelationView> expected = {
        {"ClientesVIP", "O'Brien", "ClientesVIP.id = O'Brien.vip"},
        {"O'Brien", "lineas", "O'Brien.id = lineas.obrien"},
        {"clientes", "ClientesVIP", "clientes.id = ClientesVIP.cliente_id"},
        {"clientes", "pedidos", "clientes.id = pedidos.cliente_env"},
        {"clientes", "pedidos", "clientes.id = pedidos.cliente_fac"},
        {"empleados", "empleados", "empleados.id = empleados.jefe"},
        {"pedidos", "lineas",
         "pedidos.empresa = lineas.empresa and pedidos.numero = lineas.numero"},
    };
    EXPECT_EQ(relationViews(connection(), "Select * from PUB.g_filer"), expected);
}

TEST_P(DictionaryViewsTest, CatalogViewHasEveryTableOnce)
{
    Recordset catalog;
    catalog.Open("Select * from PUB.g_filec", connection());
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    for (; !catalog.Eof(); catalog.MoveNext())
        rows.emplace_back(catalog.text("cod_fil"), catalog.text("cod_bas"),
                          catalog.text("desl_fil"));
    // Sorted in byte order, so upper-case codes come first: "ClientesVIP" and "O'Brien" sort
    // before "clientes", as in `expected`.
    std::sort(rows.begin(), rows.end());
    const std::string base = database().base();
    const std::string clientes =
        GetParam() == BackendKind::SQLite ? "Tabla clientes" : "Clientes del grupo";
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"ClientesVIP", base, "Tabla ClientesVIP"},
        {"O'Brien", base, "Tabla O'Brien"},
        {"clientes", base, clientes},
        {"empleados", base, "Tabla empleados"},
        {"lineas", base, "Tabla lineas"},
        {"pedidos", base, "Tabla pedidos"},
    };
    EXPECT_EQ(rows, expected);
}

// One program query: the table code it is given, and the sorted `cod_fild` codes it should return.
struct ProgramQueryCase
{
    std::string code;
    std::vector<std::string> related;
};

// The program's own queries, texts and quoting unchanged, as the reading role.
TEST_P(DictionaryViewsTest, ProgramQueriesReadTheViews)
{
    // The program's query functions read these statics, so they must be set and the connection
    // opened before the first `openRelationRows`.
    MSubclass::dbConnection = std::make_shared<Connection>();
    MSubclass::relationRows = std::make_shared<Recordset>();
    MSubclass::tableCatalog = std::make_shared<Recordset>();
    MSubclass::dbConnection->Open(database().readerConnectionString());

    // "clientes" lists "pedidos" twice, once per foreign key. "clientesvip" differs from a real
    // code only in case and expects no rows. "lineas" has no outgoing relation.
    const std::vector<ProgramQueryCase> cases = {
        {"clientes", {"ClientesVIP", "pedidos", "pedidos"}},
        {"O'Brien", {"lineas"}},
        {"ClientesVIP", {"O'Brien"}},
        {"clientesvip", {}},
        {"empleados", {"empleados"}},
        {"pedidos", {"lineas"}},
        {"lineas", {}},
    };
    for (const ProgramQueryCase &query : cases) {
        SCOPED_TRACE(query.code);
        MSubclass::openRelationRows(query.code);
        std::vector<std::string> related;
        for (Recordset &rows = *MSubclass::relationRows; !rows.Eof(); rows.MoveNext())
            related.push_back(rows.text("cod_fild"));
        std::sort(related.begin(), related.end());
        EXPECT_EQ(related, query.related);

        // The catalog step is skipped for this code, whose relation lookup above found nothing.
        if (query.code == "clientesvip")
            continue;
        MSubclass::openTableCatalog();
        MSubclass::tableCatalog->Find(MSubclass::catalogCriterion(query.code));
        // Asserted, not expected, so that `text` is never read from a recordset past its end.
        ASSERT_FALSE(MSubclass::tableCatalog->Eof());
        EXPECT_EQ(MSubclass::tableCatalog->text("cod_bas"), database().base());
    }
}

TEST_P(DictionaryViewsTest, ReadingRoleCannotChangeTheViews)
{
    if (GetParam() == BackendKind::SQLite)
        GTEST_SKIP() << "SQLite files have no roles";
    Recordset recordset;
    // The delete must fail for the reading role; the next line checks that all seven relation rows
    // are still there.
    EXPECT_ANY_THROW(recordset.Open("DELETE FROM PUB.g_filer", connection()));
    EXPECT_EQ(relationViews(connection(), "Select * from PUB.g_filer").size(), 7u);
}

INSTANTIATE_ON_EVERY_ENGINE(DictionaryViewsTest);

} // namespace
