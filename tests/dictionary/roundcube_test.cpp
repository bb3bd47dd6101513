/*
 * Checks the dictionary views on each engine against what roundcube's schema text declares.
 * g_filer must hold one relation for each declared foreign key, with the same referenced columns
 * in the same order. g_filec must list each created table exactly once, under the expected base
 * name. The fixture builds the database and reads through the reader connection. It skips when the
 * server or the schema files are missing.
 */
#include "dictionarytest.h"
#include "foreignkeydatabase.h"
#include "roundcubeschema.h"

#include <memory>

namespace {

// The referenced columns a join text names, in its order, when each condition is
// "referenced.column = referencing.column"; a failure of the test otherwise.
std::vector<std::string> referencedColumns(const RelationView &row)
{
    std::vector<std::string> columns;
    std::string rest = row.join_fir;
    while (!rest.empty()) {
        // Each " and " separates one condition. The 5 on the next line skips exactly that
        // separator.
        const auto next = rest.find(" and ");
        const std::string condition = rest.substr(0, next);
        rest = next == std::string::npos ? std::string() : rest.substr(next + 5);
        const auto equals = condition.find(" = ");
        const std::string left = condition.substr(0, equals);
        // A condition without " = " leaves the right side empty, so the prefix check below fails
        // for that row.
        const std::string right = equals == std::string::npos ? "" : condition.substr(equals + 3);
        // rfind(prefix, 0) == 0 is a starts-with test. Example: cod_fil "users", cod_fild
        // "identities" and "users.user_id = identities.user_id" yield {"user_id"}.
        EXPECT_EQ(left.rfind(row.cod_fil + ".", 0), 0u) << row;
        EXPECT_EQ(right.rfind(row.cod_fild + ".", 0), 0u) << row;
        // The column is taken from after the first '.' of the left side.
        columns.push_back(left.substr(left.find('.') + 1));
    }
    return columns;
}

class RoundcubeViewsTest : public testing::TestWithParam<BackendKind>
{
protected:
    void SetUp() override
    {
        // The check must come before anything is built, so a missing server never reaches the
        // database constructor.
        SKIP_WITHOUT_SERVER(GetParam());
        const auto schema = roundcubeSchema(GetParam());
        if (!schema)
            GTEST_SKIP() << roundcubeMissing();
        m_schema = *schema;
        m_database = std::make_unique<ForeignKeyDatabase>(GetParam(), m_schema, false);
        // The views are read as the reading role, the way the program reads them.
        m_connection.Open(m_database->readerConnectionString());
    }

    std::string m_schema;
    std::unique_ptr<ForeignKeyDatabase> m_database;
    Connection m_connection;
};

TEST_P(RoundcubeViewsTest, EveryDeclaredKeyIsOneRelation)
{
    std::vector<DeclaredKey> expected = declaredKeys(m_schema);
    ASSERT_FALSE(expected.empty());
    std::sort(expected.begin(), expected.end());

    std::vector<DeclaredKey> shown;
    for (const RelationView &row : relationViews(m_connection, "Select * from PUB.g_filer"))
        shown.push_back({row.cod_fil, row.cod_fild, referencedColumns(row)});
    std::sort(shown.begin(), shown.end());
    // Checking the size first gives a readable count mismatch before the element-by-element
    // comparison.
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected);
}

TEST_P(RoundcubeViewsTest, EveryTableIsInTheCatalogOnce)
{
    std::vector<std::string> expected = declaredTables(m_schema);
    std::sort(expected.begin(), expected.end());
    Recordset catalog;
    catalog.Open("Select * from PUB.g_filec", m_connection);
    std::vector<std::string> shown;
    for (; !catalog.Eof(); catalog.MoveNext()) {
        shown.push_back(catalog.text("cod_fil"));
        // cod_bas must equal base() on every row: "PUB" for SQLite, "public" for PostgreSQL, the
        // database's own name for MariaDB.
        EXPECT_EQ(catalog.text("cod_bas"), m_database->base());
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_ON_EVERY_ENGINE(RoundcubeViewsTest);

} // namespace
