/*
 * Builds and removes the data dictionary that the data-layer tests read, on SQLite or on a
 * PostgreSQL or MariaDB test server, and formats the INSERT statements tests use to fill it.
 * Server connection strings come from environment variables, and a variable that is unset or empty
 * leaves its engine unavailable. The TestDictionary constructor collects engine-specific drops,
 * appends the schema script split into statements, and runs the whole batch through executeOn on
 * one admin connection. Tests then add rows with execute and read through the reader connection
 * string. For SQLite the database file lives in a temporary folder that the destructor deletes.
 */
#include "dictionarybackend.h"

#include "odbcerror.h"
#include "odbchandle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// An unset variable and one set to an empty string are treated alike, so a variable that is
// exported but blank does not count as a server.
std::optional<std::string> environment(const char *name)
{
    const char *value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

// Runs statements that return no rows on a connection of its own.
void executeOn(const std::string &connectionString, const std::vector<std::string> &statements)
{
    // Each handle is wrapped as soon as it is allocated, so raw can be reused for the next
    // allocation.
    SQLHANDLE raw = nullptr;
    check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &raw), nullptr, SQL_HANDLE_ENV);
    EnvironmentHandle env(raw);
    // The ODBC version must be set on the environment before a connection handle is allocated on
    // it; the driver manager refuses the allocation otherwise.
    check(SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION,
                        reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          env.get(), SQL_HANDLE_ENV);
    check(SQLAllocHandle(SQL_HANDLE_DBC, env.get(), &raw), env.get(), SQL_HANDLE_ENV);
    ConnectionHandle dbc(raw);
    // SQLDriverConnect takes a non-const SQLCHAR pointer, so the const connection string is first
    // copied into a writable buffer.
    std::string text = connectionString;
    // SQL_DRIVER_NOPROMPT with no window handle means an incomplete connection string goes to
    // check as a failure instead of opening a dialog.
    check(SQLDriverConnect(dbc.get(), nullptr, reinterpret_cast<SQLCHAR *>(text.data()),
                           static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                           SQL_DRIVER_NOPROMPT),
          dbc.get(), SQL_HANDLE_DBC);
    // The statement is taken by value for the same reason as the connection text: SQLExecDirect
    // needs a writable buffer.
    for (std::string statement : statements) {
        check(SQLAllocHandle(SQL_HANDLE_STMT, dbc.get(), &raw), dbc.get(), SQL_HANDLE_DBC);
        StatementHandle stmt(raw);
        const SQLRETURN rc =
            SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR *>(statement.data()),
                          static_cast<SQLINTEGER>(statement.size()));
        // In ODBC 3, a searched UPDATE or DELETE that matches no rows returns SQL_NO_DATA, which
        // is accepted here; every other code goes through check.
        if (rc != SQL_NO_DATA)
            check(rc, stmt.get(), SQL_HANDLE_STMT);
    }
    SQLDisconnect(dbc.get());
}

std::vector<std::string> schemaStatements()
{
    // The schema path comes from a build-time macro that is a string literal, which lets it be
    // joined directly into the error message.
    std::ifstream file(ENLAZURES_TEST_SCHEMA_SQL);
    if (!file)
        throw std::runtime_error("cannot read " ENLAZURES_TEST_SCHEMA_SQL);
    std::stringstream content;
    std::string line;
    // Only lines that start with -- are dropped, before the split, so a semicolon inside such a
    // comment cannot cut a statement; a -- comment after code on the same line is kept.
    while (std::getline(file, line)) {
        if (line.rfind("--", 0) != 0)
            content << line << '\n';
    }
    std::vector<std::string> statements;
    std::string statement;
    // The split happens at every semicolon, so the script must contain none inside literals. For
    // example, "CREATE A;\n\nCREATE B;\n" gives "CREATE A" and "\n\nCREATE B", and the trailing
    // "\n" is dropped because it is blank.
    while (std::getline(content, statement, ';')) {
        if (statement.find_first_not_of(" \t\r\n") != std::string::npos)
            statements.push_back(statement);
    }
    return statements;
}

} // namespace

// mkdtemp rewrites the trailing XXXXXX in the buffer of pattern itself, so pattern then holds the
// path of the folder that was created.
std::string temporaryFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "enlazures-data-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

std::string backendName(BackendKind kind)
{
    switch (kind) {
    case BackendKind::SQLite:
        return "SQLite";
    case BackendKind::PostgreSQL:
        return "PostgreSQL";
    case BackendKind::MariaDB:
        return "MariaDB";
    }
    // This point is reached only for a value outside the three enumerators, which yields an empty
    // name.
    return {};
}

namespace {

// The variables through which scripts/test tells the tests where its servers are.
struct ServerVariables
{
    const char *admin;
    const char *reader;
    const char *require;
};

// Any kind other than MariaDB gets the PostgreSQL variables; every caller in this file handles
// SQLite before calling.
ServerVariables serverVariables(BackendKind kind)
{
    if (kind == BackendKind::MariaDB)
        return {"ENLAZURES_TEST_MARIADB_ADMIN", "ENLAZURES_TEST_MARIADB_READER",
                "ENLAZURES_TEST_REQUIRE_MARIADB"};
    return {"ENLAZURES_TEST_PG_ADMIN", "ENLAZURES_TEST_PG_READER", "ENLAZURES_TEST_REQUIRE_PG"};
}

} // namespace

std::optional<std::string> TestDictionary::unavailableReason(BackendKind kind)
{
    if (kind == BackendKind::SQLite)
        return std::nullopt;
    const ServerVariables variables = serverVariables(kind);
    // Both the admin and the reader variables must be set. The require variable has no effect on
    // availability, only on whether its absence fails a test.
    if (!environment(variables.admin) || !environment(variables.reader))
        return "no " + backendName(kind) + " test server: " + variables.admin + " and " +
               variables.reader + " are not set (scripts/test starts one and sets them)";
    return std::nullopt;
}

bool TestDictionary::required(BackendKind kind)
{
    // SQLite needs no server, so it is always required. For a server engine, any non-empty value
    // of its require variable counts, even "0".
    return kind == BackendKind::SQLite || environment(serverVariables(kind).require).has_value();
}

std::optional<std::string> TestDictionary::serverAdmin(BackendKind kind)
{
    return kind == BackendKind::SQLite ? std::nullopt : environment(serverVariables(kind).admin);
}

std::optional<std::string> TestDictionary::serverReader(BackendKind kind)
{
    return kind == BackendKind::SQLite ? std::nullopt : environment(serverVariables(kind).reader);
}

std::string TestDictionary::sqliteConnectionString(const std::string &database)
{
    // Both the driver and the extension paths are fixed at build time; the extension is named in
    // the LoadExt key next to the database file.
    return std::string("Driver=") + ENLAZURES_SQLITE_ODBC_DRIVER + ";Database=" + database +
           ";LoadExt=" + ENLAZURES_PUBSCHEMA_EXTENSION + ";";
}

void TestDictionary::executeAs(const std::string &connectionString,
                               const std::vector<std::string> &statements)
{
    executeOn(connectionString, statements);
}

TestDictionary::TestDictionary(BackendKind kind)
    : m_kind(kind)
{
    std::vector<std::string> statements;
    // Each SQLite instance gets its own folder and file, so admin and reader can share one
    // connection string.
    if (kind == BackendKind::SQLite) {
        m_folder = temporaryFolder();
        m_admin = sqliteConnectionString(m_folder + "/dictionary.sqlite");
        m_reader = m_admin;
    } else {
        // The optionals are dereferenced without a check, so building a server dictionary requires
        // unavailableReason to have returned nothing.
        m_admin = *serverAdmin(kind);
        m_reader = *serverReader(kind);
        if (kind == BackendKind::PostgreSQL) {
            // These drops run in the same batch as the schema script and before it, so the script
            // can recreate the tables empty for each instance.
            statements.push_back("DROP TABLE IF EXISTS pub.g_filec, pub.g_filer");
        } else {
            // The database goes whole, whatever it held (the dictionary views, say); the
            // reader's grant on PUB.* is kept by the server and applies to the new one.
            statements.push_back("DROP DATABASE IF EXISTS PUB");
            // Codes compare as SQLite and PostgreSQL compare them: letter case and trailing
            // spaces count.
            statements.push_back("CREATE DATABASE PUB COLLATE utf8mb4_nopad_bin");
        }
    }
    // The schema file is read again from disk for each instance.
    for (auto &statement : schemaStatements())
        statements.push_back(std::move(statement));
    // All setup runs in order on one fresh admin connection.
    executeOn(m_admin, statements);
}

TestDictionary::~TestDictionary()
{
    // m_folder is set only for SQLite, so the tables of a server dictionary stay in place until
    // the next constructor drops them.
    if (!m_folder.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

void TestDictionary::execute(const std::vector<std::string> &statements) const
{
    // Each call opens its own admin connection and disconnects afterwards, separately from the
    // reader connection that tests query through.
    executeOn(m_admin, statements);
}

std::string sqlLiteral(const std::optional<std::string> &value)
{
    if (!value)
        return "NULL";
    // Only apostrophes are doubled, so O'BRIEN becomes 'O''BRIEN'; backslashes and all other
    // characters are copied unchanged.
    std::string literal = "'";
    for (const char c : *value) {
        literal += c;
        if (c == '\'')
            literal += '\'';
    }
    return literal + "'";
}

std::string catalogRow(const std::optional<std::string> &code, const std::string &base,
                       const std::string &description,
                       const std::optional<std::string> &shortDescription)
{
    // For example, catalogRow("CLI01", "GES", "Clientes") ends in VALUES ('CLI01', 'GES',
    // 'Clientes', NULL), because the short description defaults to none.
    return "INSERT INTO PUB.g_filec (cod_fil, cod_bas, desl_fil, desc_fil) VALUES (" +
           sqlLiteral(code) + ", " + sqlLiteral(base) + ", " + sqlLiteral(description) + ", " +
           sqlLiteral(shortDescription) + ")";
}

std::string relationRow(const std::string &code, int number, const std::string &related,
                        const std::optional<std::string> &join)
{
    // The relation number is inserted unquoted through std::to_string; only the text values are
    // quoted.
    return "INSERT INTO PUB.g_filer (cod_fil, num_rel, cod_fild, join_fir) VALUES (" +
           sqlLiteral(code) + ", " + std::to_string(number) + ", " + sqlLiteral(related) + ", " +
           sqlLiteral(join) + ")";
}
