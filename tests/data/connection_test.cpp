#include "datalayertest.h"

#include <chrono>
#include <thread>

namespace {

TEST(ConnectionTest, UnknownDataSourceFailsWithTheDriverManagersMessage)
{
    Connection connection;
    const OdbcError error =
        odbcErrorOf([&] { connection.Open("DSN=Enlazures-no-existe;UID=a;PWD=b;"); });
    EXPECT_EQ(error.number(), errnum::DataSource);
    EXPECT_EQ(error.sqlState(), "IM002");
    EXPECT_EQ(error.nativeCode(), 0);
    // What the person reads: the driver manager's words, then the state and code it gave.
    EXPECT_EQ(error.description().rfind("[unixODBC][Driver Manager]Data source name not found", 0),
              0u)
        << error.description();
    EXPECT_TRUE(error.description().ends_with(" (SQLSTATE IM002, código nativo 0)"))
        << error.description();
    EXPECT_EQ(connection.State(), 0);
}

TEST(ConnectionTest, ClosingAClosedConnectionIsHarmless)
{
    Connection connection;
    EXPECT_NO_THROW(connection.Close());
    EXPECT_EQ(connection.State(), 0);
}

class ConnectionStateTest : public DataLayerTest
{
};

TEST_P(ConnectionStateTest, OpenCloseAndReopen)
{
    Connection connection;
    connection.Open(dictionary().readerConnectionString());
    EXPECT_EQ(connection.State(), 1);
    EXPECT_EQ(
        runtimeErrorOf([&] { connection.Open(dictionary().readerConnectionString()); }).number(),
        errnum::OperationNotAllowedWhenOpen);
    connection.Close();
    EXPECT_EQ(connection.State(), 0);
    connection.Close();
    connection.Open(dictionary().readerConnectionString());
    EXPECT_EQ(connection.State(), 1);
}

TEST_P(ConnectionStateTest, ResultSetOutlivesItsConnection)
{
    dictionary().execute({catalogRow("ART01", "GES", "Artículos")});
    Recordset catalog;
    {
        Connection connection;
        connection.Open(dictionary().readerConnectionString());
        catalog.Open("Select * from PUB.g_filec", connection);
    }
    EXPECT_EQ(catalog.RecordCount(), 1);
    EXPECT_EQ(catalog.text("cod_fil"), "ART01");
}

TEST_P(ConnectionStateTest, ReadingRoleMayOnlyRead)
{
    if (GetParam() != BackendKind::PostgreSQL)
        GTEST_SKIP() << "SQLite files have no roles";
    Recordset recordset;
    const OdbcError error = odbcErrorOf(
        [&] { recordset.Open("DELETE FROM pub.g_filec RETURNING cod_fil", connection()); });
    EXPECT_EQ(error.number(), errnum::DataSource);
    EXPECT_EQ(error.sqlState(), "42501") << error.description();
}

TEST_P(ConnectionStateTest, WrongPasswordIsRefusedWithTheServersMessage)
{
    if (GetParam() != BackendKind::PostgreSQL)
        GTEST_SKIP() << "SQLite files have no passwords";
    std::string wrong = dictionary().readerConnectionString();
    const auto password = wrong.find("PWD=");
    ASSERT_NE(password, std::string::npos);
    wrong.replace(password, std::string::npos, "PWD=incorrecta;");
    Connection connection;
    const OdbcError error = odbcErrorOf([&] { connection.Open(wrong); });
    EXPECT_EQ(error.number(), errnum::DataSource);
    EXPECT_EQ(error.sqlState(), "08001") << error.description();
    EXPECT_EQ(error.nativeCode(), 101) << error.description();
    EXPECT_NE(error.description().find("password authentication failed"), std::string::npos)
        << error.description();
    EXPECT_EQ(connection.State(), 0);
}

TEST_P(ConnectionStateTest, ReleasingAnOpenConnectionClosesIt)
{
    if (GetParam() != BackendKind::PostgreSQL)
        GTEST_SKIP() << "only a server can tell its sessions";
    const auto sessions = [this] {
        Recordset count;
        count.Open("Select count(*) as n from pg_stat_activity where usename = 'rdrUSER'",
                   connection());
        return std::stoi(count.text("n"));
    };
    const int before = sessions();
    auto released = std::make_unique<Connection>();
    released->Open(dictionary().readerConnectionString());
    EXPECT_EQ(sessions(), before + 1);
    released.reset();
    // The server ends the session a moment after the client leaves.
    int after = sessions();
    for (int attempt = 0; attempt < 100 && after != before; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        after = sessions();
    }
    EXPECT_EQ(after, before);
}

INSTANTIATE_ON_EVERY_DRIVER(ConnectionStateTest);

} // namespace
