/*
 * Compares opening the catalog query through Recordset with a bare ODBC loop that executes the
 * same query and reads every column of every row as text, both over one generated catalog of
 * 100000 rows. Each benchmark opens its own connection once, outside the timed loop, and reports
 * the row count and the process's peak resident memory.
 */
#include "connection.h"
#include "generatedcatalog.h"
#include "odbcerror.h"
#include "odbchandle.h"
#include "recordset.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <string>

namespace {

constexpr int catalogRows = 100000;
constexpr const char *catalogQuery = "Select * from PUB.g_filec";

const GeneratedCatalog &catalog()
{
    // Built on the first call and shared by both benchmarks, so the catalog is generated once per
    // process.
    static const GeneratedCatalog generated(catalogRows, GeneratedCatalog::Order::Sequential);
    return generated;
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the process's high-water mark in kilobytes, so 204800 becomes 200 MB; it never
    // drops, so the benchmark run second reports at least the first one's peak.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenTableCatalog(benchmark::State &state)
{
    Connection connection;
    connection.Open(catalog().connectionString());
    for (auto _ : state) {
        // A new Recordset in each iteration, so its destruction is timed too.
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
        // A mutable copy, as SQLExecDirect takes a non-const SQLCHAR pointer; SQL_NTS says the
        // text ends at its null.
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
                // Skips SQL_NULL_DATA and other negative indicators; a value longer than the
                // buffer is cut short, while its indicator still gives the full length when the
                // driver knows it.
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
