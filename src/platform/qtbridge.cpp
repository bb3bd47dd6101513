#include "qtbridge.h"
#include "windowtable.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace win {
namespace {

struct Attached
{
    QPointer<QWidget> frame;
    QPointer<QWidget> client;
    HWND owner = 0;
};

struct Bridge
{
    QHash<HWND, Attached> byHandle;
    QHash<const QWidget *, HWND> byWidget;
};

Bridge &bridge()
{
    static Bridge instance;
    return instance;
}

HWND attach(QWidget *frame, QWidget *client, HWND owner)
{
    if (!frame)
        return 0;
    if (HWND existing = handleOf(frame))
        return existing;
    HWND hwnd = createWindowHandle([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    bridge().byHandle.insert(hwnd, Attached{frame, client ? client : frame, owner});
    bridge().byWidget.insert(frame, hwnd);
    QObject::connect(frame, &QObject::destroyed, [hwnd, frame] {
        bridge().byHandle.remove(hwnd);
        bridge().byWidget.remove(frame);
        destroyWindowHandle(hwnd);
    });
    return hwnd;
}

} // namespace

HWND attachWindow(QWidget *frame, QWidget *client) { return attach(frame, client, 0); }

HWND attachControl(QWidget *control, HWND owner) { return attach(control, control, owner); }

HWND handleOf(const QWidget *widget) { return bridge().byWidget.value(widget, 0); }

QWidget *widgetOf(HWND hwnd)
{
    auto it = bridge().byHandle.constFind(hwnd);
    return it == bridge().byHandle.constEnd() ? nullptr : it->frame.data();
}

bool SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags)
{
    QWidget *w = widgetOf(hwnd);
    if (!w)
        return false;
    if (!(flags & SWP_NOMOVE))
        w->move(x, y);
    if (!(flags & SWP_NOSIZE))
        w->resize(cx, cy);
    if (flags & SWP_SHOWWINDOW)
        w->show();
    w->raise();
    return true;
}

bool TrackMouseEvent(TRACKMOUSEEVENT *) { return true; }

} // namespace win
