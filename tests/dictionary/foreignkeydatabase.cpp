/*
 * Creates a throwaway database for one engine, loads an application schema into it and installs
 * the dictionary views, then removes it again in the destructor. The constructor sets the
 * administrator, reader and server connection strings according to the engine. It then runs the
 * schema and the views script, in that order, as the administrator. Connection strings are handled
 * as semicolon-separated key=value items, which the helpers below split and rebuild.
 */
#include "foreignkeydatabase.h"

#include "sqlscript.h"

#include <chrono>
#include <filesystem>
#include <strings.h>
#include <unistd.h>
#include <utility>

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// Splits on ';' and keeps only items that contain '='. The value may itself contain '=', because
// the split is at the first one. Example: "Driver=D;;x;Database=a" gives {Driver,D} and
// {Database,a}. A trailing ';' adds nothing, because the loop stops once start reaches the size.
Settings parse(const std::string &connectionString)
{
    Settings settings;
    std::size_t start = 0;
    while (start < connectionString.size()) {
        auto end = connectionString.find(';', start);
        if (end == std::string::npos)
            end = connectionString.size();
        const std::string item = connectionString.substr(start, end - start);
        if (const auto equals = item.find('='); equals != std::string::npos)
            settings.emplace_back(item.substr(0, equals), item.substr(equals + 1));
        start = end + 1;
    }
    return settings;
}

// Keys are compared case-insensitively, so "database" matches "Database".
bool sameKey(const std::string &a, const std::string &b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Drops any existing Database item, whatever its case, and appends the new one last. Example:
// "Server=h;database=x" with "y" gives "Server=h;Database=y;". Items without '=' are lost on the
// way, through parse.
std::string withDatabase(const std::string &connectionString, const std::string &database)
{
    std::string result;
    for (const auto &[key, value] : parse(connectionString)) {
        if (!sameKey(key, "Database"))
            result += key + "=" + value + ";";
    }
    return result + "Database=" + database + ";";
}

// Unique on the server while the test runs: the offscreen and xcb runs of a window test may
// run at the same time.
std::string uniqueDatabaseName()
{
    // The process id separates concurrent processes, and the microsecond count separates
    // successive calls within one process.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return "enlazures_fk_" + std::to_string(getpid()) + "_" +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

constexpr const char *MariaDbApplication = "enlazures_app";

} // namespace

// A kind outside the three cases gives an empty path.
std::string viewsScript(BackendKind kind)
{
    const std::string folder = ENLAZURES_DICTIONARY_DIR;
    switch (kind) {
    case BackendKind::SQLite:
        return folder + "/sqlite.sql";
    case BackendKind::PostgreSQL:
        return folder + "/postgresql.sql";
    case BackendKind::MariaDB:
        return folder + "/mariadb.sql";
    }
    return {};
}

ForeignKeyDatabase::ForeignKeyDatabase(BackendKind kind, const std::string &schema, bool ansiQuotes)
    : m_kind(kind)
{
    std::vector<std::string> tables;
    switch (kind) {
    case BackendKind::SQLite:
        // SQLite has no server, so the administrator and the reader share one file's connection
        // string.
        m_folder = temporaryFolder();
        m_admin = TestDictionary::sqliteConnectionString(m_folder + "/application.sqlite");
        m_reader = m_admin;
        m_base = "PUB";
        break;
    case BackendKind::PostgreSQL:
        m_server = *TestDictionary::serverAdmin(kind);
        m_database = uniqueDatabaseName();
        // The database is created through the server connection before the administrator string
        // points into it. The reader is pointed at the same database.
        TestDictionary::executeAs(m_server, {"CREATE DATABASE " + m_database});
        m_admin = withDatabase(m_server, m_database);
        m_reader = withDatabase(*TestDictionary::serverReader(kind), m_database);
        m_base = "public";
        break;
    case BackendKind::MariaDB:
        m_server = *TestDictionary::serverAdmin(kind);
        // MariaDB uses a fixed name. Because that name is not unique, it and PUB are dropped
        // before the database is created afresh. The reader keeps the server's own string, with no
        // Database item added.
        m_database = MariaDbApplication;
        m_base = m_database;
        TestDictionary::executeAs(m_server, {"DROP DATABASE IF EXISTS PUB",
                                             "DROP DATABASE IF EXISTS " + m_database,
                                             "CREATE DATABASE " + m_database});
        m_admin = withDatabase(m_server, m_database);
        m_reader = *TestDictionary::serverReader(kind);
        // The session setting is placed ahead of the schema statements in the same batch, since a
        // SESSION setting affects only the connection that sets it.
        if (ansiQuotes)
            tables.push_back("SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES')");
        break;
    }
    for (auto &statement : sqlStatements(schema))
        tables.push_back(std::move(statement));
    TestDictionary::executeAs(m_admin, tables);
    // The views come after the tables because they are installed over the schema's tables.
    TestDictionary::executeAs(m_admin, sqlStatements(viewsScript(kind)));
}

ForeignKeyDatabase::~ForeignKeyDatabase()
{
    // A destructor must not throw, so any failure while dropping the database is swallowed.
    try {
        if (m_kind == BackendKind::PostgreSQL) {
            // WITH (FORCE) lets PostgreSQL drop the database even while sessions are still
            // connected to it.
            TestDictionary::executeAs(m_server,
                                      {"DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)"});
        } else if (m_kind == BackendKind::MariaDB) {
            TestDictionary::executeAs(
                m_server, {"DROP DATABASE IF EXISTS " + m_database, "DROP DATABASE IF EXISTS PUB"});
        }
    } catch (...) {
        // A server gone by now takes its databases with it.
    }
    // m_folder is only set for SQLite, so the file cleanup runs only for that engine.
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

void ForeignKeyDatabase::execute(const std::vector<std::string> &statements) const
{
    TestDictionary::executeAs(m_admin, statements);
}

// Rewrites the reader's string as odbc.ini lines, leaving out UID and PWD. Example:
// "Driver=D;Server=s;UID=u;PWD=p;" gives "Driver=D\nServer=s\n".
std::string ForeignKeyDatabase::dataSourceSection() const
{
    std::string section;
    for (const auto &[key, value] : parse(m_reader)) {
        if (!sameKey(key, "UID") && !sameKey(key, "PWD"))
            section += key + "=" + value + "\n";
    }
    return section;
}
