#pragma once

#include <optional>
#include <string>
#include <vector>

/// The database engines the data-layer tests run on, each through its real ODBC driver.
enum class BackendKind { SQLite, PostgreSQL };

std::string backendName(BackendKind kind);

/// A fresh, empty data dictionary (schema PUB with g_filec and g_filer) on one engine.
/// SQLite gets a file in a temporary folder of its own; PostgreSQL gets the tables recreated in
/// the test server's schema pub, readable by a role that may only SELECT.
class TestDictionary
{
public:
    /// Why the engine is not available, when it is not.
    static std::optional<std::string> unavailableReason(BackendKind kind);
    /// Whether a missing engine is a failure rather than a reason to skip.
    static bool required(BackendKind kind);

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

/// Statements that insert one row each, for the two dictionary tables.
std::string catalogRow(const std::optional<std::string> &code, const std::string &base,
                       const std::string &description,
                       const std::optional<std::string> &shortDescription = std::nullopt);
std::string relationRow(const std::string &code, int number, const std::string &related,
                        const std::optional<std::string> &join);

/// An SQL literal for a value, NULL for none.
std::string sqlLiteral(const std::optional<std::string> &value);
