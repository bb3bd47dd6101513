#pragma once

#include "object.h"
#include "wintypes.h"

#include <cstdint>
#include <memory>

class cWndSubclass;

// The registry of hooked windows and the one window procedure they all share. A slot holds a
// counted reference, so an event source stays alive while it hooks a window.
namespace MSubclass {

/// Set by the first successful hook and never reset.
extern bool hookedOnce;

/// Number of registry slots (occupied or empty); 0 when the registry does not exist.
std::int32_t subclassCount();
/// The event source in `slot` (1 to subclassCount), nullptr for an empty slot. Outside that range
/// it raises the runtime's subscript-out-of-range error.
std::shared_ptr<cWndSubclass> subclassList(std::int32_t slot);

/// The slot of `handle`, 0 when it has none. `freeSlot` receives the last free slot met before
/// the match, or before the end (an empty slot, or one whose source hooks nothing); it is left
/// alone when no free slot is met. A search for handle 0 always answers 0.
std::int32_t FindSubclass(win::HWND handle, std::int32_t &freeSlot);
/// Registers `source` for the window (any object with an `hWnd` property) and installs WndProc.
/// A window already held by another source changes hands: the new source takes over that
/// source's previous procedure, so the chain never leads back to WndProc itself.
void HookWindow(const std::shared_ptr<cWndSubclass> &source, const rt::ObjectRef &window);
/// Gives the window of `source` its previous procedure back and empties its slot; only the last
/// slot is ever removed. nullptr, or a source that hooks nothing, changes nothing.
void UnhookWindow(const std::shared_ptr<cWndSubclass> &source);
/// The end of an event source that still names a window: the same as UnhookWindow, for an object
/// that can no longer be shared.
void unhookEnded(const cWndSubclass &source);
/// The shared window procedure: the window's previous procedure handles the message first, then
/// its event source raises the events; the result is always the previous procedure's. A window
/// without a slot gets 0. No exception leaves it.
win::LRESULT WndProc(win::HWND hwnd, win::UINT uMSG, win::WPARAM wParam,
                     win::LPARAM lParam) noexcept;

} // namespace MSubclass
