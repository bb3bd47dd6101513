#pragma once

#include "records.h"
#include "wintypes.h"

class QMenu;
class QMenuBar;
class QWidget;

// The bridge between Qt widgets and the message layer: it gives windows and controls their
// handles and turns the toolkit's events into the messages a desktop of this kind sends.
namespace win {

/// Gives a window a handle. `frame` is what the user moves (a top-level window or a child window's
/// frame); `client` is its client area, whose origin the move notification reports. The handle
/// lives as long as `frame`. Attaching the same frame again returns its handle.
HWND attachWindow(QWidget *frame, QWidget *client);
/// Gives a control that has a window of its own (text box, button, list box) a handle; mouse
/// activity over it is reported to `owner`, the window that holds it. Labels get none.
HWND attachControl(QWidget *control, HWND owner);
/// Reports the highlighting in a window's menus, and their closing, to `owner` as WM_MENUSELECT.
/// Menus added to the bar later are picked up as they are added, submenus when their parent menu
/// is next shown.
void attachMenus(QMenuBar *bar, HWND owner);
/// The same for a menu that opens on its own (a context menu).
void attachMenu(QMenu *menu, HWND owner);

/// The handle of a window's frame or of a control; a window's client area answers its window's
/// handle too. 0 for anything else.
HWND handleOf(const QWidget *widget);
/// The frame of a window, or the control, behind a handle; nullptr once it is gone.
QWidget *widgetOf(HWND hwnd);
/// The client area of a window; for a control, the control itself.
QWidget *clientOf(HWND hwnd);

/// Places a window the way the desktop does. HWND_TOPMOST raises it above its siblings and keeps
/// it there (HWND_NOTOPMOST lets it go again); without SWP_NOMOVE / SWP_NOSIZE its frame goes to
/// x, y (parent coordinates, screen for a top-level window) with size cx by cy, in pixels;
/// SWP_SHOWWINDOW shows it; without SWP_NOACTIVATE it is also activated.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
/// Asks for one WM_MOUSELEAVE when the pointer leaves the window's own surface (out of the window
/// or onto a child control that has a handle); TME_CANCEL withdraws the request.
bool TrackMouseEvent(TRACKMOUSEEVENT *track);

} // namespace win
