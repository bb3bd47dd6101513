#pragma once

#include "wintypes.h"

#include <functional>

// The Qt-free heart of the message layer: every window gets a handle and a replaceable
// procedure. A window's first procedure is `toolkitWindowProc`, which runs the processing that
// the toolkit bridge registered for that window.
namespace win {

using DefaultProcessing = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

/// Gives a new window a handle; its procedure starts as `toolkitWindowProc`.
HWND createWindowHandle(DefaultProcessing processing);
/// Forgets a window: its handle stops answering and is never given out again.
void destroyWindowHandle(HWND hwnd);
bool IsWindow(HWND hwnd);

/// Replaces the window's procedure (index GWL_WNDPROC) and returns the one installed before;
/// returns nullptr and changes nothing for an unknown window or another index.
WNDPROC SetWindowLongA(HWND hwnd, int index, WNDPROC newProc);
WNDPROC GetWindowLongA(HWND hwnd, int index);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Runs the window's current procedure; 0 for an unknown window.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

/// The original procedure of every window: the toolkit's own processing of the message.
LRESULT toolkitWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace win
