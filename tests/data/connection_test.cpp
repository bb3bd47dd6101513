/*
 * Checks opening, closing and failing connections through real drivers and, where the engines
 * differ, each server's own error codes. The tests without a parameter need no database. The
 * ConnectionStateTest suite runs on every engine through DataLayerTest, which makes a fresh
 * dictionary per test and opens a reader connection on first use. Driver failures arrive as
 * OdbcError, whose description ends with the SQLSTATE and the native code.
 */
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
    // Opening a connection that is already open is a runtime error rather than a driver error, and
    // the connection stays open; closing twice is allowed.
    EXPECT_EQ(
        runtimeErrorOf([&] { connection.Open(dictionary().readerConnectionString()); }).number(),
        errnum::OperationNotAllowedWhenOpen);
    connection.Close();
    EXPECT_EQ(connection.State(), 0);
    connection.Close();
    connection.Open(dictionary().readerConnectionString());
    EXPECT_EQ(connection.State(), 1);
}

// The recordset is filled while the connection lives, and the connection is destroyed at the
// closing brace; the count and the row must still be readable afterwards.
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

// What each server answers, where the engines differ.
struct ServerAnswers
{
    const char *refusedWriteState;
    const char *wrongPasswordState;
    std::int32_t wrongPasswordCode;
    const char *wrongPasswordText;
    const char *readerSessions;
};

// Only MariaDB gets its own answers; every other kind falls to the second set, which in practice
// means PostgreSQL, since the SQLite runs skip.
ServerAnswers serverAnswers(BackendKind kind)
{
    if (kind == BackendKind::MariaDB)
        return {"42000", "28000", 1045, "Access denied for user 'rdrUSER'",
                "Select count(*) as n from information_schema.processlist "
                "where user = 'rdrUSER'"};
    return {"42501", "08001", 101, "password authentication failed",
            "Select count(*) as n from pg_stat_activity where usename = 'rdrUSER'"};
}

TEST_P(ConnectionStateTest, ReadingRoleMayOnlyRead)
{
    if (GetParam() == BackendKind::SQLite)
        GTEST_SKIP() << "SQLite files have no roles";
    Recordset recordset;
    const OdbcError error = odbcErrorOf(
        [&] { recordset.Open("DELETE FROM PUB.g_filec RETURNING cod_fil", connection()); });
    EXPECT_EQ(error.number(), errnum::DataSource);
    EXPECT_EQ(error.sqlState(), serverAnswers(GetParam()).refusedWriteState) << error.description();
}

TEST_P(ConnectionStateTest, WrongPasswordIsRefusedWithTheServersMessage)
{
    if (GetParam() == BackendKind::SQLite)
        GTEST_SKIP() << "SQLite files have no passwords";
    const ServerAnswers answers = serverAnswers(GetParam());
    // The password runs from PWD= to the next semicolon, and replacing that span swaps it, so
    // ...;PWD=x;... becomes ...;PWD=incorrecta;.... With no semicolon after it, find returns npos
    // and the replacement takes the rest of the string.
    std::string wrong = dictionary().readerConnectionString();
    const auto password = wrong.find("PWD=");
    ASSERT_NE(password, std::string::npos);
    const auto passwordEnd = wrong.find(';', password);
    wrong.replace(password, passwordEnd - password, "PWD=incorrecta");
    Connection connection;
    const OdbcError error = odbcErrorOf([&] { connection.Open(wrong); });
    EXPECT_EQ(error.number(), errnum::DataSource);
    EXPECT_EQ(error.sqlState(), answers.wrongPasswordState) << error.description();
    EXPECT_EQ(error.nativeCode(), answers.wrongPasswordCode) << error.description();
    EXPECT_NE(error.description().find(answers.wrongPasswordText), std::string::npos)
        << error.description();
    EXPECT_EQ(connection.State(), 0);
}

TEST_P(ConnectionStateTest, ReleasingAnOpenConnectionClosesIt)
{
    if (GetParam() == BackendKind::SQLite)
        GTEST_SKIP() << "only a server can tell its sessions";
    // Counts the reader role's sessions through the fixture's own connection, which is itself one
    // of them; only the difference between counts matters.
    const auto sessions = [this] {
        Recordset count;
        count.Open(serverAnswers(GetParam()).readerSessions, connection());
        return std::stoi(count.text("n"));
    };
    const int before = sessions();
    auto released = std::make_unique<Connection>();
    released->Open(dictionary().readerConnectionString());
    EXPECT_EQ(sessions(), before + 1);
    // Destroying an open connection must end its session without an explicit Close.
    released.reset();
    // The server ends the session a moment after the client leaves.
    int after = sessions();
    // Polls up to 100 times at 20 ms, about two seconds, for the count to fall back to the
    // starting value.
    for (int attempt = 0; attempt < 100 && after != before; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        after = sessions();
    }
    EXPECT_EQ(after, before);
}

// Instantiates the suite once each for SQLite, PostgreSQL and MariaDB, naming each run with
// backendName.
INSTANTIATE_ON_EVERY_DRIVER(ConnectionStateTest);

} // namespace
