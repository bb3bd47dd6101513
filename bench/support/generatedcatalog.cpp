/*
 * Builds an SQLite data dictionary in a fresh temporary folder and removes that folder again when
 * the object is destroyed. The dictionary holds a g_filec table with the requested number of
 * generated rows and an empty g_filer relation table. The constructor does all the writing and
 * closes its connection before returning, so the file is complete when connectionString or
 * becomeTheBuiltInDataSource point the ODBC driver at it. Both of those methods name the same
 * driver, file and LoadExt extension.
 */
#include "generatedcatalog.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Runs one or more statements separated by semicolons. On failure it copies SQLite's message,
// frees it with sqlite3_free and throws the copy, falling back to a fixed text when SQLite gave no
// message.
void execute(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "sqlite3_exec failed";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

} // namespace

GeneratedCatalog::GeneratedCatalog(int rows, Order order)
    : m_rows(rows)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "enlazures-bench-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable string, and
    // it is copied to m_folder only after the call.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_folder = pattern;
    m_file = m_folder + "/dictionary.sqlite";

    sqlite3 *db = nullptr;
    if (sqlite3_open(m_file.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create " + m_file);
    // The script ends by opening a transaction that is committed only after the loop, so every
    // insert goes into one transaction instead of one per row.
    execute(db, "CREATE TABLE g_filec (cod_fil VARCHAR(12) NOT NULL PRIMARY KEY, "
                "cod_bas VARCHAR(8) NOT NULL, desl_fil VARCHAR(60) NOT NULL, "
                "desc_fil VARCHAR(20), fec_alt DATE);"
                "CREATE TABLE g_filer (cod_fil VARCHAR(12), cod_fild VARCHAR(12), join_fir TEXT);"
                "BEGIN");

    std::vector<int> numbers(static_cast<std::size_t>(rows));
    std::iota(numbers.begin(), numbers.end(), 0);
    // The fixed seed gives the same shuffled order on every run, so runs with Shuffled stay
    // comparable.
    if (order == Order::Shuffled)
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(42));

    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO g_filec VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    const std::array<const char *, 4> bases = {"GEN", "GES", "ALM", "CON"};
    for (const int i : numbers) {
        // For i = 7 the code is T100007 and the base is bases[7 % 4] = ALM; the 100000 offset
        // gives every code six digits while i is below 900000.
        const std::string code = "T" + std::to_string(100000 + i);
        const std::string description = "Tabla de movimientos y saldos número " + std::to_string(i);
        // SQLITE_TRANSIENT makes SQLite copy these local strings, which are destroyed each
        // iteration; the literals bound with SQLITE_STATIC outlive the statement.
        sqlite3_bind_text(insert, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, bases[static_cast<std::size_t>(i) % bases.size()], -1,
                          SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, description.c_str(), -1, SQLITE_TRANSIENT);
        // Rows 0, 10, 20 and so on leave desc_fil null, so the catalog holds some rows without a
        // short description.
        if (i % 10 == 0)
            sqlite3_bind_null(insert, 4);
        else
            sqlite3_bind_text(insert, 4, "Movimientos", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, "2024-05-17", -1, SQLITE_STATIC);
        sqlite3_step(insert);
        // Resetting lets the same prepared statement run again; each of the five parameters is
        // bound anew on the next pass.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    execute(db, "COMMIT");
    sqlite3_close(db);
}

GeneratedCatalog::~GeneratedCatalog()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the folder cannot be
    // removed.
    std::filesystem::remove_all(m_folder, ignored);
}

std::string GeneratedCatalog::connectionString() const
{
    // Built on each call from m_file, with the same Driver, Database and LoadExt values that
    // becomeTheBuiltInDataSource writes into odbc.ini.
    return std::string("Driver=") + ENLAZURES_SQLITE_ODBC_DRIVER + ";Database=" + m_file +
           ";LoadExt=" + ENLAZURES_PUBSCHEMA_EXTENSION + ";NoCreat=1;";
}

void GeneratedCatalog::becomeTheBuiltInDataSource() const
{
    // ODBCSYSINI below points the driver manager's system configuration at this folder, so an
    // empty odbcinst.ini is written there.
    std::ofstream(m_folder + "/odbcinst.ini") << "";
    std::ofstream(m_folder + "/odbc.ini")
        << "[Lxsrzuo-21827f]\nDriver=" << ENLAZURES_SQLITE_ODBC_DRIVER << "\nDatabase=" << m_file
        << "\nLoadExt=" << ENLAZURES_PUBSCHEMA_EXTENSION << "\nNoCreat=1\n";
    // The overwrite flag 1 replaces any values already set; only this process and the children it
    // starts see them.
    setenv("ODBCSYSINI", m_folder.c_str(), 1);
    setenv("ODBCINI", (m_folder + "/odbc.ini").c_str(), 1);
}
