// The table picker listing a catalog of 100,000 codes, beside opening the catalog result set
// alone over the same dictionary: the list must not cost much more than the rows it shows.

#include "enlazuresmdi.h"
#include "frmnueva.h"
#include "msubclass_data.h"
#include "program.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int catalogRows = 100000;

void execute(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "sqlite3_exec failed";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

/// A dictionary of 100,000 tables, inserted in no particular order, that the built-in data
/// source name resolves to for this process; removed at the end of the run.
class GeneratedDictionary
{
public:
    GeneratedDictionary()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "enlazures-picker-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        const std::string file = m_folder + "/dictionary.sqlite";

        sqlite3 *db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot create " + file);
        execute(db, "CREATE TABLE g_filec (cod_fil VARCHAR(12), cod_bas VARCHAR(8), "
                    "desl_fil VARCHAR(60), desc_fil VARCHAR(20), fec_alt DATE);"
                    "CREATE TABLE g_filer (cod_fil VARCHAR(12), cod_fild VARCHAR(12), "
                    "join_fir TEXT);"
                    "BEGIN");
        std::vector<int> order(catalogRows);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), std::mt19937(42));
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO g_filec VALUES (?, 'GES', ?, 'Movimientos', "
                           "'2024-05-17')",
                           -1, &insert, nullptr);
        for (const int i : order) {
            const std::string code = "T" + std::to_string(100000 + i);
            const std::string description =
                "Tabla de movimientos y saldos número " + std::to_string(i);
            sqlite3_bind_text(insert, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, description.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        execute(db, "COMMIT");
        sqlite3_close(db);

        std::ofstream(m_folder + "/odbcinst.ini") << "";
        std::ofstream(m_folder + "/odbc.ini")
            << "[Lxsrzuo-21827f]\nDriver=" << ENLAZURES_SQLITE_ODBC_DRIVER << "\nDatabase=" << file
            << "\nLoadExt=" << ENLAZURES_PUBSCHEMA_EXTENSION << "\nNoCreat=1\n";
        setenv("ODBCSYSINI", m_folder.c_str(), 1);
        setenv("ODBCINI", (m_folder + "/odbc.ini").c_str(), 1);
    }
    ~GeneratedDictionary()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    GeneratedDictionary(const GeneratedDictionary &) = delete;
    GeneratedDictionary &operator=(const GeneratedDictionary &) = delete;

private:
    std::string m_folder;
};

void BM_OpenTableCatalog(benchmark::State &state)
{
    for (auto _ : state) {
        MSubclass::openTableCatalog();
        if (MSubclass::tableCatalog->RecordCount() != catalogRows) {
            state.SkipWithError("wrong record count");
            break;
        }
    }
}

// The picker's load: close the diagram, open the catalog, list every code in the sorted list.
void BM_PickerListsCatalog(benchmark::State &state)
{
    auto picker = rt::defaultInstance<diagram::frmNueva>();
    for (auto _ : state) {
        picker->Show();
        if (picker->List1().ListCount() != catalogRows) {
            state.SkipWithError("wrong item count");
            break;
        }
        state.PauseTiming();
        picker->Unload();
        rt::DoEvents();
        state.ResumeTiming();
    }
    if (picker->isLoaded())
        picker->Unload();
}

BENCHMARK(BM_OpenTableCatalog)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PickerListsCatalog)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The console report, plus the ratio of the two medians at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                         run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto catalog = m_medians.find("BM_OpenTableCatalog");
        const auto picker = m_medians.find("BM_PickerListsCatalog");
        if (catalog == m_medians.end() || picker == m_medians.end())
            return;
        // On a busy machine the wall time also counts the waits for a processor; the processor
        // time does not.
        GetOutputStream() << "picker / catalog open, medians (at most 1.5): wall time "
                          << picker->second.wall / catalog->second.wall << ", processor time "
                          << picker->second.cpu / catalog->second.cpu << '\n';
    }

private:
    struct Times
    {
        double wall = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> m_medians;
};

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const GeneratedDictionary dictionary;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Nothing here may wait for a person or end the process before the report.
    int boxes = 0;
    rt::setMessageBoxHandler([&boxes](const rt::MessageBoxRequest &request) {
        std::cerr << "message box: " << request.prompt << '\n';
        ++boxes;
        return rt::vbOK;
    });
    rt::setEndHandler([] {});

    auto mainWindow = rt::defaultInstance<enlazuresMDI>();
    mainWindow->Show(); // connects, as the program's start does
    rt::DoEvents();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    mainWindow->Unload();
    rt::DoEvents();
    return boxes == 0 ? 0 : 1;
}
