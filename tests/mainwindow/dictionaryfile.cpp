/*
 * Inserts one catalog row into the SQLite dictionary file the tests give the program. The file is
 * opened read-write without being created. The connection and the statement are held by
 * unique_ptrs with custom deleters, so a throw on a failed open, prepare or step still closes and
 * finalizes them.
 */
#include "dictionaryfile.h"

#include "sqlitedictionary.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace testsupport {
namespace {

struct DatabaseCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

} // namespace

void addCatalogRow(const std::string &code)
{
    sqlite3 *raw = nullptr;
    const int opened =
        sqlite3_open_v2(dictionaryPath().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Wrapped before the result is checked, because sqlite3_open_v2 can return a handle even when
    // it fails, and that handle must still be closed.
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    if (opened != SQLITE_OK)
        throw std::runtime_error("cannot open " + dictionaryPath());
    // If the program's own connection holds a lock, this waits up to five seconds instead of
    // failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db.get(), 5000);

    sqlite3_stmt *rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "INSERT INTO g_filec VALUES (?, 'GES', 'Tabla añadida')", -1,
                           &rawStatement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db.get()));
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> insert(rawStatement);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the code text when it is bound.
    sqlite3_bind_text(insert.get(), 1, code.c_str(), static_cast<int>(code.size()),
                      SQLITE_TRANSIENT);
    // An insert finishes in a single step; any other result, such as a constraint failure, is
    // thrown with SQLite's message.
    if (sqlite3_step(insert.get()) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db.get()));
}

} // namespace testsupport
