#pragma once

// Internal to the bridge: what it remembers about every widget that has a handle.

#include "wintypes.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace win::detail {

struct Attached
{
    QPointer<QWidget> frame;   // what moves: a top-level widget, a child window's frame, a control
    QPointer<QWidget> client;  // the surface whose origin and mouse activity are reported
    HWND owner = 0;            // for a control, the window that holds it; 0 for a window
    bool leaveTracked = false; // one WM_MOUSELEAVE has been asked for and not yet sent
};

class BridgeState
{
public:
    static BridgeState &instance();

    HWND add(QWidget *frame, QWidget *client, HWND owner);
    void remove(HWND hwnd);

    Attached *find(HWND hwnd);
    HWND handleOfFrame(const QWidget *widget) const { return m_byFrame.value(widget, 0); }
    HWND handleOfClient(const QWidget *widget) const { return m_byClient.value(widget, 0); }
    /// Attached windows (not controls) whose frame is a top-level widget.
    QList<HWND> topLevelWindows() const;
    const QHash<HWND, Attached> &all() const { return m_byHandle; }

private:
    QHash<HWND, Attached> m_byHandle;
    QHash<const QWidget *, HWND> m_byFrame;
    QHash<const QWidget *, HWND> m_byClient;
};

/// The original procedure of every attached window and control.
LRESULT windowDefaultProcessing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Origin of a window's client area relative to its parent's client area (screen for a top-level).
QPoint clientOrigin(const Attached &attached);

/// Installs, once, the object that turns Qt's events into messages.
void ensureEventTranslator();

} // namespace win::detail
