/*
 * Builds the SQLite data dictionary that the window tests read through ODBC.
 * useBuiltInDataSourceIn writes an odbc.ini and sets environment variables that point the data
 * source at folder/dictionary.sqlite and record that path for dictionaryPath. writeDictionary
 * needs that variable set first. It builds a fresh file with the catalog table g_filec and the
 * relation table g_filer, then swaps it in. The helpers in the anonymous namespace wrap SQLite
 * handles in unique_ptr deleters and turn error codes into exceptions.
 */
#include "sqlitedictionary.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace testsupport {

std::string useBuiltInDataSourceIn(const std::string &folder, const std::string &driversDir,
                                   const std::string &extension)
{
    const std::string dictionary = folder + "/dictionary.sqlite";
    const std::string ini = folder + "/odbc.ini";
    std::ofstream(ini) << "[Lxsrzuo-21827f]\nDriver=Enlazures SQLite3\nDatabase=" << dictionary
                       << "\nLoadExt=" << extension << "\nNoCreat=1\n";
    // The final argument 1 overwrites any earlier value, so the last call decides where this
    // process and the programs it starts look.
    setenv("ODBCSYSINI", driversDir.c_str(), 1);
    setenv("ODBCINI", ini.c_str(), 1);
    setenv("ENLAZURES_TEST_DICTIONARY", dictionary.c_str(), 1);
    return dictionary;
}
namespace {

struct DatabaseCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

void check(int rc, sqlite3 *db)
{
    // SQLITE_DONE and SQLITE_ROW are the successful results of sqlite3_step, so run can use the
    // same check.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *raw = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &raw, nullptr), db);
    return Statement(raw);
}

void bind(sqlite3_stmt *statement, int position, const std::optional<std::string> &value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on `value`
    // outliving the call; an empty optional becomes SQL NULL.
    if (value)
        sqlite3_bind_text(statement, position, value->c_str(), static_cast<int>(value->size()),
                          SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(statement, position);
}

void run(sqlite3 *db, sqlite3_stmt *statement)
{
    check(sqlite3_step(statement), db);
    // Resetting and clearing the bindings lets the one prepared statement be reused for the next
    // row.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

} // namespace

std::string dictionaryPath()
{
    if (const char *path = std::getenv("ENLAZURES_TEST_DICTIONARY"))
        return path;
    throw std::runtime_error("ENLAZURES_TEST_DICTIONARY is not set");
}

void writeDictionary(const Dictionary &dictionary)
{
    const std::string path = dictionaryPath();
    // Writing to a side file means the dictionary path never holds a half-written database. A
    // leftover .new file is removed first, because opening it would reuse its tables and CREATE
    // TABLE would fail.
    const std::string building = path + ".new";
    std::remove(building.c_str());
    sqlite3 *raw = nullptr;
    if (sqlite3_open(building.c_str(), &raw) != SQLITE_OK)
        throw std::runtime_error("cannot create " + building);
    Database db(raw);
    // BEGIN puts every insert into one transaction, which is committed at the end.
    check(sqlite3_exec(db.get(),
                       "CREATE TABLE g_filec (cod_fil VARCHAR(40), cod_bas VARCHAR(8),"
                       " desl_fil VARCHAR(60));"
                       "CREATE TABLE g_filer (cod_fil VARCHAR(40), cod_fild VARCHAR(40),"
                       " join_fir TEXT);"
                       "BEGIN;",
                       nullptr, nullptr, nullptr),
          db.get());
    Statement catalog = prepare(db.get(), "INSERT INTO g_filec VALUES (?, ?, ?)");
    for (const CatalogRow &row : dictionary.catalog) {
        bind(catalog.get(), 1, row.cod_fil);
        bind(catalog.get(), 2, row.cod_bas);
        bind(catalog.get(), 3, row.desl_fil);
        run(db.get(), catalog.get());
    }
    Statement relation = prepare(db.get(), "INSERT INTO g_filer VALUES (?, ?, ?)");
    for (const RelationRow &row : dictionary.relations) {
        bind(relation.get(), 1, row.cod_fil);
        bind(relation.get(), 2, row.cod_fild);
        bind(relation.get(), 3, row.join_fir);
        run(db.get(), relation.get());
    }
    check(sqlite3_exec(db.get(), "COMMIT;", nullptr, nullptr, nullptr), db.get());
    // Statements are finalized before the database is closed, because sqlite3_close refuses a
    // connection that still has live statements.
    catalog.reset();
    relation.reset();
    db.reset();
    if (std::rename(building.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot replace " + path);
}

Dictionary dictionaryWithRelations(const std::string &table, int count)
{
    Dictionary dictionary;
    // For example, ("T", 2) gives catalog rows T, REL001 and REL002, plus relations T to REL001
    // joined on "a.cod_1 = b.cod_1" and T to REL002 on "a.cod_2 = b.cod_2". A count of 0 leaves
    // only T's own row.
    dictionary.catalog.push_back({table, "GES", "Tabla elegida"});
    for (int i = 1; i <= count; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "REL%03d", i);
        dictionary.catalog.push_back({code, "CON", std::string("Tabla ") + code});
        dictionary.relations.push_back(
            {table, code,
             std::string("a.cod_") + std::to_string(i) + " = b.cod_" + std::to_string(i)});
    }
    return dictionary;
}

} // namespace testsupport
