#pragma once

#include "records.h"
#include "wintypes.h"

class QWidget;

// The bridge between Qt widgets and the message layer: it gives windows and controls their
// handles and turns the toolkit's events into the messages a desktop of this kind sends.
namespace win {

/// Gives a window a handle. `frame` is what the user moves (a top-level window or a child window's
/// frame); `client` is its client area, whose origin the move notification reports. The handle
/// lives as long as `frame`.
HWND attachWindow(QWidget *frame, QWidget *client);
/// Gives a control that has a window of its own (text box, button, list box) a handle; mouse
/// activity over it is reported to `owner`, the window that holds it. Labels get none.
HWND attachControl(QWidget *control, HWND owner);

HWND handleOf(const QWidget *widget);
QWidget *widgetOf(HWND hwnd);

/// Raises (HWND_TOPMOST) a window above its siblings; with SWP_NOACTIVATE it is not activated.
/// Without SWP_NOMOVE / SWP_NOSIZE the window is placed at x, y with size cx by cy.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
/// Asks for one WM_MOUSELEAVE when the pointer leaves the window's own surface.
bool TrackMouseEvent(TRACKMOUSEEVENT *track);

} // namespace win
