/*
 * Times filling a sorted list box on a form of its own with generated codes, in two patterns:
 * every addition followed by one count at the end, or a count after each addition. Both benchmarks
 * build their items from a fixed seed, reuse one form across all iterations, and clear the list
 * with the timer paused, so only additions and reads are measured.
 */
#include "controls.h"
#include "toplevelform.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

class ListForm : public rt::TopLevelForm
{
public:
    ListForm()
        : TopLevelForm("frmNueva")
    {
        setDesignClientSize(3045, 4605);
    }
    // m_list is set only in createControls, so this accessor relies on ensureLoaded having created
    // it before it is dereferenced.
    rt::ListBox &List1()
    {
        ensureLoaded();
        return *m_list;
    }

protected:
    void createControls() override
    {
        m_list = addControl<rt::ListBox>("List1", 120, 240, 2775, 3375);
        m_list->setSorted(true);
    }

private:
    std::shared_ptr<rt::ListBox> m_list;
};

/// Table codes in the order a catalog query might return them: unsorted, some repeated.
std::vector<std::string> codes(std::size_t count)
{
    // A fixed seed gives the same sequence on every run, so results for one count compare across
    // runs and across both benchmarks.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::vector<std::string> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string code(8, ' ');
        for (char &c : code)
            c = static_cast<char>(letter(random));
        result.push_back(code);
    }
    return result;
}

// The picker's fill: every code added, then the list read (which sorts what was added).
void BM_SortedListFill(benchmark::State &state)
{
    const auto items = codes(static_cast<std::size_t>(state.range(0)));
    auto form = std::make_shared<ListForm>();
    for (auto _ : state) {
        rt::ListBox &list = form->List1();
        for (const std::string &item : items)
            list.AddItem(item);
        benchmark::DoNotOptimize(list.ListCount());
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    form->Unload();
    // Items per second counts every addition: 3 iterations at 10000 report 30000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedListFill)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The builder's pattern: every addition followed by a read, so each item is merged alone.
void BM_SortedListAddAndRead(benchmark::State &state)
{
    const auto items = codes(static_cast<std::size_t>(state.range(0)));
    auto form = std::make_shared<ListForm>();
    for (auto _ : state) {
        rt::ListBox &list = form->List1();
        for (const std::string &item : items) {
            list.AddItem(item);
            benchmark::DoNotOptimize(list.ListCount());
        }
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    form->Unload();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Smaller sizes and microsecond units than the fill, since each iteration here reads the list once
// per item.
BENCHMARK(BM_SortedListAddAndRead)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is chosen only when no platform is set, so the widgets run without a display;
    // QApplication must exist before any form, and it takes Qt's own options out of argv before
    // the benchmark library parses the rest.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
