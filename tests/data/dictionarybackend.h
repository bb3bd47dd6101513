#pragma once

#include <optional>
#include <string>
#include <vector>

/// The database engines the data-layer tests run on, each through its real ODBC driver.
enum class BackendKind { SQLite, PostgreSQL, MariaDB };

std::string backendName(BackendKind kind);

/// A fresh, empty data dictionary (schema PUB with g_filec and g_filer) on one engine.
/// SQLite gets a file in a temporary folder of its own; PostgreSQL gets the tables recreated in
/// the test server's schema pub, and MariaDB in the test server's database PUB, both readable
/// by a role that may only SELECT.
class TestDictionary
{
public:
    /// Why the engine is not available, when it is not.
    static std::optional<std::string> unavailableReason(BackendKind kind);
    /// Whether a missing engine is a failure rather than a reason to skip.
    static bool required(BackendKind kind);
    /// Connection strings of a test server's administrator and of its reading role; none for
    /// SQLite, which has no server.
    static std::optional<std::string> serverAdmin(BackendKind kind);
    static std::optional<std::string> serverReader(BackendKind kind);
    /// Connection string of an SQLite file whose main schema is named PUB.
    static std::string sqliteConnectionString(const std::string &database);
    /// Runs statements that return no rows on a connection of their own.
    static void executeAs(const std::string &connectionString,
                          const std::vector<std::string> &statements);

    explicit TestDictionary(BackendKind kind);
    TestDictionary(const TestDictionary &) = delete;
    TestDictionary &operator=(const TestDictionary &) = delete;
    ~TestDictionary();

    /// Runs statements with a role that may write (setting up the rows of one test).
    void execute(const std::vector<std::string> &statements) const;
    /// Connection string of the reading role the system itself would use.
    const std::string &readerConnectionString() const { return m_reader; }

private:
    BackendKind m_kind;
    std::string m_folder;
    std::string m_admin;
    std::string m_reader;
};

/// A new empty folder under the temporary folder; the caller removes it.
std::string temporaryFolder();

/// Statements that insert one row each, for the two dictionary tables.
std::string catalogRow(const std::optional<std::string> &code, const std::string &base,
                       const std::string &description,
                       const std::optional<std::string> &shortDescription = std::nullopt);
std::string relationRow(const std::string &code, int number, const std::string &related,
                        const std::optional<std::string> &join);

/// An SQL literal for a value, NULL for none.
std::string sqlLiteral(const std::optional<std::string> &value);
