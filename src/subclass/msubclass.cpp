#include "msubclass.h"
#include "cwndsubclass.h"

#include "runtimeerror.h"
#include "windowtable.h"

#include <optional>
#include <vector>

namespace MSubclass {

bool hookedOnce = false;

namespace {

// The registry: slot i is element i - 1. An empty vector is the erased array.
struct Registry
{
    std::vector<std::shared_ptr<cWndSubclass>> slots;
    bool alive = true;

    ~Registry()
    {
        // Sources that end with the registry unhook themselves: let them find it empty.
        alive = false;
        auto ending = std::move(slots);
        slots.clear();
    }
};

// The registry of the program. Constant-initialized, so it outlives every window object created
// while the program runs.
constinit Registry program;

std::vector<std::shared_ptr<cWndSubclass>> &slots()
{
    return program.slots;
}

win::HWND hWndOf(const rt::ObjectRef &window)
{
    return static_cast<win::HWND>(rt::toLong(rt::CallByName(window, "hWnd", rt::CallType::Get)));
}

} // namespace

std::int32_t subclassCount()
{
    return static_cast<std::int32_t>(slots().size());
}

std::shared_ptr<cWndSubclass> subclassList(std::int32_t slot)
{
    auto &registry = slots();
    if (slot < 1 || static_cast<std::size_t>(slot) > registry.size())
        throw RuntimeError(errnum::SubscriptOutOfRange, "Enlazures",
                           "Subíndice fuera del intervalo");
    return registry[static_cast<std::size_t>(slot) - 1];
}

std::int32_t FindSubclass(win::HWND handle, std::int32_t &freeSlot)
{
    const auto &registry = slots();
    const std::int32_t count = static_cast<std::int32_t>(registry.size());
    for (std::int32_t i = 1; i <= count; ++i) {
        const cWndSubclass *entry = registry[static_cast<std::size_t>(i) - 1].get();
        if (!entry) {
            freeSlot = i;
            continue;
        }
        const win::HWND h = entry->WindowHandle();
        if (h == handle) {
            if (handle != 0)
                return i;
            freeSlot = i;
            return 0;
        }
        if (h == 0)
            freeSlot = i;
    }
    return 0;
}

void HookWindow(const std::shared_ptr<cWndSubclass> &source, const rt::ObjectRef &window)
{
    const win::HWND h = hWndOf(window);
    std::int32_t freeSlot = 0;
    std::int32_t slot = FindSubclass(h, freeSlot);
    auto &registry = slots();

    // The window may already be held by a source: its procedure is then WndProc itself, and
    // installing WndProc again would return WndProc as the previous procedure, a loop. The new
    // source takes the earlier one's place in the chain instead; the earlier one hooks nothing.
    std::optional<win::WNDPROC> inherited;
    if (slot != 0) {
        const std::shared_ptr<cWndSubclass> earlier = registry[static_cast<std::size_t>(slot) - 1];
        inherited = earlier->PrevWndProc();
        earlier->setWindowHandle(0);
    } else {
        slot = freeSlot;
        if (slot == 0) {
            registry.emplace_back();
            slot = static_cast<std::int32_t>(registry.size());
        }
    }
    registry[static_cast<std::size_t>(slot) - 1] = source;
    source->setWindowHandle(hWndOf(window));
    source->setPrevWndProc(inherited ? *inherited
                                     : win::SetWindowLongA(source->WindowHandle(), win::GWL_WNDPROC,
                                                           &MSubclass::WndProc));
}

namespace {

void unhookHandle(win::HWND handle)
{
    std::int32_t scratch = 0;
    const std::int32_t slot = FindSubclass(handle, scratch);
    if (slot == 0)
        return;
    auto &registry = slots();
    // Held here until the end: the slot's reference may be the last one.
    const std::shared_ptr<cWndSubclass> entry = registry[static_cast<std::size_t>(slot) - 1];
    win::SetWindowLongA(entry->WindowHandle(), win::GWL_WNDPROC, entry->PrevWndProc());
    entry->setWindowHandle(0);
    registry[static_cast<std::size_t>(slot) - 1].reset();
    if (static_cast<std::size_t>(slot) == registry.size()) {
        registry.pop_back();
        if (registry.empty())
            registry = {}; // erased, not merely emptied
    }
}

} // namespace

void UnhookWindow(const std::shared_ptr<cWndSubclass> &source)
{
    if (source)
        unhookHandle(source->WindowHandle());
}

void unhookEnded(const cWndSubclass &source)
{
    if (program.alive)
        unhookHandle(source.WindowHandle());
}

win::LRESULT WndProc(win::HWND hwnd, win::UINT uMSG, win::WPARAM wParam,
                     win::LPARAM lParam) noexcept
{
    std::int32_t scratch = 0;
    const std::int32_t slot = FindSubclass(hwnd, scratch);
    if (slot == 0)
        return 0;
    // Our own reference: a handler may unhook this source, or erase the registry, meanwhile.
    const std::shared_ptr<cWndSubclass> entry = slots()[static_cast<std::size_t>(slot) - 1];
    win::LRESULT result = 0;
    try {
        result = win::CallWindowProcA(entry->PrevWndProc(), hwnd, uMSG, wParam, lParam);
    } catch (...) {
        // A previous procedure that fails answers 0; the events are still raised.
    }
    entry->WindowProc(uMSG, wParam, lParam);
    return result;
}

} // namespace MSubclass
