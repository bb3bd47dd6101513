// The table picker listing a catalog of 100,000 codes, beside opening the catalog result set
// alone over the same dictionary: the list must not cost much more than the rows it shows.

#include "enlazuresmdi.h"
#include "frmnueva.h"
#include "generatedcatalog.h"
#include "msubclass_data.h"
#include "program.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int catalogRows = 100000;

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
    // Inserted in no particular order, so that the list has sorting to do.
    const GeneratedCatalog dictionary(catalogRows, GeneratedCatalog::Order::Shuffled);
    dictionary.becomeTheBuiltInDataSource();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Nothing here may wait for a person or end the process before the report.
    int boxes = 0;
    rt::setMessageBoxHandler([&boxes](const rt::MessageBoxRequest &request) {
        std::cerr << "message box: " << request.prompt << '\n';
        ++boxes;
        return rt::vbOK;
    });
    rt::setEndHandler([](int) {});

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
