#include "connection.h"
#include "odbcerror.h"
#include "odbchandle.h"
#include "recordset.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int catalogRows = 100000;
constexpr const char *catalogQuery = "Select * from PUB.g_filec";

void execute(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "sqlite3_exec failed";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

/// A catalog of 100,000 tables in a temporary SQLite file, removed at the end of the run.
class GeneratedCatalog
{
public:
    GeneratedCatalog()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "enlazures-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        const std::string file = m_folder + "/catalog.sqlite";

        sqlite3 *db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot create " + file);
        execute(db, "CREATE TABLE g_filec (cod_fil VARCHAR(12) NOT NULL PRIMARY KEY, "
                    "cod_bas VARCHAR(8) NOT NULL, desl_fil VARCHAR(60) NOT NULL, "
                    "desc_fil VARCHAR(20), fec_alt DATE)");
        execute(db, "BEGIN");
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO g_filec VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
        const std::array<const char *, 4> bases = {"GEN", "GES", "ALM", "CON"};
        for (int i = 0; i < catalogRows; ++i) {
            const std::string code = "T" + std::to_string(100000 + i);
            const std::string description =
                "Tabla de movimientos y saldos número " + std::to_string(i);
            sqlite3_bind_text(insert, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, bases[static_cast<std::size_t>(i) % bases.size()], -1,
                              SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, description.c_str(), -1, SQLITE_TRANSIENT);
            if (i % 10 == 0)
                sqlite3_bind_null(insert, 4);
            else
                sqlite3_bind_text(insert, 4, "Movimientos", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, "2024-05-17", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        execute(db, "COMMIT");
        sqlite3_close(db);

        m_connectionString = std::string("Driver=") + ENLAZURES_SQLITE_ODBC_DRIVER +
                             ";Database=" + file + ";LoadExt=" + ENLAZURES_PUBSCHEMA_EXTENSION +
                             ";NoCreat=1;";
    }
    ~GeneratedCatalog()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::string &connectionString() const { return m_connectionString; }

private:
    std::string m_folder;
    std::string m_connectionString;
};

const GeneratedCatalog &catalog()
{
    static const GeneratedCatalog generated;
    return generated;
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenTableCatalog(benchmark::State &state)
{
    Connection connection;
    connection.Open(catalog().connectionString());
    for (auto _ : state) {
        Recordset recordset;
        recordset.Open(catalogQuery, connection);
        if (recordset.RecordCount() != catalogRows)
            state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(recordset);
    }
    state.counters["rows"] = catalogRows;
    state.counters["peak_MB"] = peakResidentMegabytes();
}

// The least any reader pays: execute, then fetch every row and read every column as text into
// one reused buffer, keeping nothing.
void BM_BareFetchLoop(benchmark::State &state)
{
    Connection connection;
    connection.Open(catalog().connectionString());
    std::array<char, 8192> buffer{};
    for (auto _ : state) {
        SQLHANDLE raw = nullptr;
        check(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &raw), connection.handle(),
              SQL_HANDLE_DBC);
        StatementHandle statement(raw);
        std::string sql = catalogQuery;
        check(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR *>(sql.data()), SQL_NTS),
              statement.get(), SQL_HANDLE_STMT);
        SQLSMALLINT columns = 0;
        check(SQLNumResultCols(statement.get(), &columns), statement.get(), SQL_HANDLE_STMT);
        std::size_t rows = 0;
        std::size_t bytes = 0;
        while (SQLFetch(statement.get()) != SQL_NO_DATA) {
            for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column) {
                SQLLEN indicator = 0;
                SQLGetData(statement.get(), column, SQL_C_CHAR, buffer.data(),
                           static_cast<SQLLEN>(buffer.size()), &indicator);
                if (indicator > 0)
                    bytes += static_cast<std::size_t>(indicator);
            }
            ++rows;
        }
        if (rows != catalogRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = catalogRows;
    state.counters["peak_MB"] = peakResidentMegabytes();
}

BENCHMARK(BM_BareFetchLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenTableCatalog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
