// The cost of one message through the shared window procedure and the event dispatcher: the
// window's own procedure runs first, then MSG and the message's event reach the owner.

#include "cwndsubclass.h"
#include "msubclass.h"
#include "object.h"
#include "windowtable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class HandleWindow : public rt::Object
{
public:
    explicit HandleWindow(win::HWND hwnd)
        : m_hwnd(hwnd)
    {
    }
    std::string typeName() const override { return "frmBanco"; }
    rt::Value getProperty(std::string_view name) override
    {
        if (name == "hWnd")
            return static_cast<std::int32_t>(m_hwnd);
        return rt::Object::getProperty(name);
    }

private:
    win::HWND m_hwnd;
};

class Counter : public cWndSubclassEvents
{
public:
    void MSG(std::int32_t, std::int32_t, std::int32_t) override { ++messages; }
    void Move(std::int32_t left, std::int32_t) override { last = left; }
    std::int64_t messages = 0;
    std::int32_t last = 0;
};

/// `windows` hooked windows; the measured one is registered last, the far end of the scan.
struct Hooked
{
    explicit Hooked(int windows)
        : counter(std::make_shared<Counter>())
    {
        for (int i = 0; i < windows; ++i) {
            handles.push_back(win::createWindowHandle(
                [](win::HWND, win::UINT, win::WPARAM, win::LPARAM) -> win::LRESULT { return 0; }));
            sources.push_back(cWndSubclass::create(counter));
            sources.back()->Hook(std::make_shared<HandleWindow>(handles.back()));
        }
    }
    ~Hooked()
    {
        for (auto &source : sources)
            source->Hook(nullptr);
        for (win::HWND h : handles)
            win::destroyWindowHandle(h);
    }
    win::HWND measured() const { return handles.back(); }

    std::shared_ptr<Counter> counter;
    std::vector<win::HWND> handles;
    std::vector<std::shared_ptr<cWndSubclass>> sources;
};

enum class Entry { WndProc, SendMessage };

void oneMessage(benchmark::State &state, win::UINT msg, Entry entry)
{
    Hooked hooked(static_cast<int>(state.range(0)));
    const win::HWND hwnd = hooked.measured();
    const win::LPARAM lParam = win::makeLong(-12, 34);
    if (entry == Entry::WndProc) {
        for (auto _ : state)
            benchmark::DoNotOptimize(MSubclass::WndProc(hwnd, msg, 0, lParam));
    } else {
        for (auto _ : state)
            benchmark::DoNotOptimize(win::SendMessageA(hwnd, msg, 0, lParam));
    }
    state.SetItemsProcessed(state.iterations());
    if (hooked.counter->messages != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("messages were lost");
}

/// WM_MOVE: MSG and Move are raised.
void BM_WndProc_Move(benchmark::State &state)
{
    oneMessage(state, win::WM_MOVE, Entry::WndProc);
}
/// A message without an event of its own: MSG only.
void BM_WndProc_Other(benchmark::State &state)
{
    oneMessage(state, 0x0400, Entry::WndProc);
}
/// The same WM_MOVE sent the way the bridge sends it, through the window's current procedure.
void BM_SendMessage_Move(benchmark::State &state)
{
    oneMessage(state, win::WM_MOVE, Entry::SendMessage);
}

} // namespace

BENCHMARK(BM_WndProc_Move)->ArgName("windows")->Arg(1)->Arg(64);
BENCHMARK(BM_WndProc_Other)->ArgName("windows")->Arg(1)->Arg(64);
BENCHMARK(BM_SendMessage_Move)->ArgName("windows")->Arg(1)->Arg(64);

BENCHMARK_MAIN();
