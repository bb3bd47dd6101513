#pragma once

#include <cstdint>

// The vocabulary of the window-message layer: handles, procedures, message numbers and flags.
// Handles are 32-bit as the windows expect; wParam/lParam are pointer-sized so that a message can
// carry the address of a record, as position-changed notifications do.
namespace win {

using HWND = std::uint32_t;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr int GWL_WNDPROC = -4;

constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_FONTCHANGE = 0x001D;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_COMPACTING = 0x0041;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELEAVE = 0x02A3;

constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

constexpr int HTCLIENT = 1;

constexpr WPARAM SIZE_RESTORED = 0;

constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

constexpr std::uint32_t TME_LEAVE = 0x00000002;
constexpr std::uint32_t TME_CANCEL = 0x80000000;

constexpr std::uint32_t MF_POPUP = 0x0010;
constexpr std::uint32_t MF_HILITE = 0x0080;
/// The high word of a menu-select notification that reports the menu closing.
constexpr std::uint32_t MENU_CLOSED = 0xFFFF;

/// Packs two 16-bit words into a message parameter, low word first.
constexpr LPARAM makeLong(int low, int high)
{
    return static_cast<LPARAM>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16) |
        static_cast<std::uint16_t>(low)));
}

} // namespace win
