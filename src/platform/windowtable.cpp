#include "windowtable.h"
#include "records.h"

#include <cstring>
#include <unordered_map>

namespace win {
namespace {

struct WindowEntry
{
    WNDPROC procedure = toolkitWindowProc;
    DefaultProcessing processing;
    // A window destroyed while its processing runs is erased when that processing returns, so
    // the processing never needs a copy of itself per message.
    int running = 0;
    bool destroyed = false;
};

// The window system's own table; like the desktop's, it is one per process.
struct WindowTable
{
    std::unordered_map<HWND, WindowEntry> windows;
    HWND nextHandle = 0x00010000;
};

WindowTable &table()
{
    static WindowTable instance;
    return instance;
}

WindowEntry *find(HWND hwnd)
{
    auto &windows = table().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() || it->second.destroyed ? nullptr : &it->second;
}

} // namespace

HWND createWindowHandle(DefaultProcessing processing)
{
    auto &t = table();
    HWND hwnd = t.nextHandle;
    t.nextHandle += 2;
    if (t.nextHandle < 0x00010000) // wrapped: handles are never 0 nor reused while alive
        t.nextHandle = 0x00010000;
    WindowEntry entry;
    entry.processing = std::move(processing);
    t.windows.emplace(hwnd, std::move(entry));
    return hwnd;
}

void destroyWindowHandle(HWND hwnd)
{
    auto &windows = table().windows;
    const auto it = windows.find(hwnd);
    if (it == windows.end())
        return;
    // Erasing now would free the processing while it still runs; toolkitWindowProc erases the
    // entry when that processing returns.
    if (it->second.running > 0)
        it->second.destroyed = true;
    else
        windows.erase(it);
}

bool IsWindow(HWND hwnd)
{
    return find(hwnd) != nullptr;
}

WNDPROC SetWindowLongA(HWND hwnd, int index, WNDPROC newProc)
{
    WindowEntry *entry = find(hwnd);
    if (!entry || index != GWL_WNDPROC || !newProc)
        return nullptr;
    WNDPROC previous = entry->procedure;
    entry->procedure = newProc;
    return previous;
}

WNDPROC GetWindowLongA(HWND hwnd, int index)
{
    WindowEntry *entry = find(hwnd);
    if (!entry || index != GWL_WNDPROC)
        return nullptr;
    return entry->procedure;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowEntry *entry = find(hwnd);
    if (!entry)
        return 0;
    // Copy: the procedure may replace itself or destroy the window while it runs.
    WNDPROC procedure = entry->procedure;
    return procedure(hwnd, msg, wParam, lParam);
}

LRESULT toolkitWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowEntry *entry = find(hwnd);
    if (!entry || !entry->processing)
        return 0;
    // The table is node based: the entry stays where it is while other windows come and go.
    struct Running
    {
        HWND hwnd;
        WindowEntry *entry;
        ~Running()
        {
            if (--entry->running == 0 && entry->destroyed)
                table().windows.erase(hwnd);
        }
    } running{hwnd, entry};
    ++entry->running;
    return entry->processing(hwnd, msg, wParam, lParam);
}

void RtlMoveMemory(void *destination, const void *source, std::size_t length)
{
    std::memmove(destination, source, length);
}

} // namespace win
