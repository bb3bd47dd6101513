/*
 * Keeps the record that ties each attached widget to a handle from the window table, and builds
 * the desktop-style calls on top of it. BridgeState maps handles to Attached records, and frames
 * and clients back to handles. attach registers a frame and turns on its mouse tracking.
 * Destroying the frame removes the record and its handle; destroying a separate client only clears
 * the client pointer. windowDefaultProcessing is the processing every handle gets, and it answers
 * a position change with nested move and size notifications. SetWindowPos and TrackMouseEvent act
 * on whatever record they find for a handle.
 */
#include "qtbridge.h"
#include "bridgestate.h"
#include "windowtable.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace win {
namespace detail {

BridgeState &BridgeState::instance()
{
    // A function-local static gives one state per process, built on the first call.
    static BridgeState state;
    return state;
}

HWND BridgeState::add(QWidget *frame, QWidget *client, HWND owner)
{
    // Every attached window shares windowDefaultProcessing; only its procedure can be replaced
    // later.
    const HWND hwnd = createWindowHandle(&windowDefaultProcessing);
    m_byHandle.insert(hwnd, Attached{frame, client, owner, false});
    m_byFrame.insert(frame, hwnd);
    // Only a window is also found by its client area; a control is its own client and is already
    // found by its frame.
    if (owner == 0)
        m_byClient.insert(client, hwnd);
    return hwnd;
}

void BridgeState::remove(HWND hwnd)
{
    auto it = m_byHandle.find(hwnd);
    if (it == m_byHandle.end())
        return;
    // The widgets may be half destroyed: erase by pointer value, never dereference them.
    m_byFrame.removeIf([hwnd](const auto &entry) { return entry.value() == hwnd; });
    m_byClient.removeIf([hwnd](const auto &entry) { return entry.value() == hwnd; });
    // The record goes first and the handle after it. If that handle's processing is still running,
    // destroyWindowHandle only marks it.
    m_byHandle.erase(it);
    destroyWindowHandle(hwnd);
}

Attached *BridgeState::find(HWND hwnd)
{
    auto it = m_byHandle.find(hwnd);
    return it == m_byHandle.end() ? nullptr : &it.value();
}

QList<HWND> BridgeState::topLevelWindows() const
{
    QList<HWND> result;
    for (auto it = m_byHandle.cbegin(); it != m_byHandle.cend(); ++it) {
        // Skips controls, frames already gone and child frames such as MDI subwindows, so the
        // broadcast reaches real top-level windows only.
        if (it->owner == 0 && it->frame && it->frame->isWindow())
            result.append(it.key());
    }
    std::sort(result.begin(), result.end()); // creation order, for a predictable broadcast
    return result;
}

QPoint clientOrigin(const Attached &attached)
{
    QWidget *frame = attached.frame;
    QWidget *client = attached.client ? attached.client.data() : frame;
    // A top-level or parentless frame reports screen coordinates; any other frame reports
    // coordinates in its parent.
    if (frame->isWindow() || !frame->parentWidget())
        return client->mapToGlobal(QPoint(0, 0));
    QWidget *parent = frame->parentWidget();
    // For example, a client 5 px right and 25 px down inside a frame at (10, 20) of its parent
    // reports (15, 45).
    if (parent->isAncestorOf(client))
        return client->mapTo(parent, QPoint(0, 0));
    return parent->mapFromGlobal(client->mapToGlobal(QPoint(0, 0)));
}

// A window's original procedure. Like the desktop's default processing, a position change is
// answered by sending the move and size notifications from inside, so that a replaced procedure
// sees them nested in the position change.
LRESULT windowDefaultProcessing(HWND hwnd, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_WINDOWPOSCHANGED || lParam == 0)
        return 0;
    WINDOWPOS pos;
    // lParam carries the address of the caller's record, which is copied out before any
    // notification runs.
    RtlMoveMemory(&pos, reinterpret_cast<const void *>(lParam), sizeof pos);
    auto &state = BridgeState::instance();
    if (!(pos.flags & SWP_NOMOVE)) {
        const Attached *attached = state.find(hwnd);
        if (!attached || !attached->frame)
            return 0;
        const QPoint origin = clientOrigin(*attached);
        // makeLong keeps 16 bits per coordinate, so x = -5 travels as low word 0xFFFB.
        SendMessageA(hwnd, WM_MOVE, 0, makeLong(origin.x(), origin.y()));
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        // Found again: the move notification may have attached or destroyed windows.
        const Attached *attached = state.find(hwnd);
        if (!attached || !attached->frame)
            return 0;
        // Once the client is destroyed, the frame's size is reported instead.
        const QWidget *client = attached->client ? attached->client.data() : attached->frame.data();
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, makeLong(client->width(), client->height()));
    }
    return 0;
}

} // namespace detail

namespace {

using detail::BridgeState;

HWND attach(QWidget *frame, QWidget *client, HWND owner)
{
    if (!frame)
        return 0;
    auto &state = BridgeState::instance();
    // A frame attached again keeps its first handle and client, whatever client is passed now.
    if (HWND existing = state.handleOfFrame(frame))
        return existing;
    detail::ensureEventTranslator();
    if (!client)
        client = frame;
    const HWND hwnd = state.add(frame, client, owner);
    // Mouse moves without a button pressed reach a widget only when it tracks the mouse.
    client->setMouseTracking(true);
    QObject::connect(frame, &QObject::destroyed, [hwnd] { BridgeState::instance().remove(hwnd); });
    if (client != frame) {
        // A later destroyed frame is covered by the frame's connection; this one only clears the
        // client so that clientOf returns nullptr.
        QObject::connect(client, &QObject::destroyed, [hwnd] {
            if (detail::Attached *attached = BridgeState::instance().find(hwnd))
                attached->client = nullptr;
        });
    }
    return hwnd;
}

void applyTopmost(QWidget *frame, bool topmost, bool noActivate)
{
    // The frame is raised whether or not the topmost setting changes.
    frame->raise();
    if (!frame->isWindow())
        return; // a child window stays above its siblings once raised
    if (frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool wasVisible = frame->isVisible();
    const bool showWithoutActivating = frame->testAttribute(Qt::WA_ShowWithoutActivating);
    frame->setWindowFlag(Qt::WindowStaysOnTopHint, topmost); // hides the window
    if (wasVisible) {
        // The show skips activation when asked, and the widget's own attribute is restored right
        // after.
        frame->setAttribute(Qt::WA_ShowWithoutActivating, noActivate || showWithoutActivating);
        frame->show();
        frame->setAttribute(Qt::WA_ShowWithoutActivating, showWithoutActivating);
    }
}

void activate(QWidget *frame)
{
    // An MDI subwindow is activated inside its area, because activateWindow would act on the
    // top-level window.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        if (QMdiArea *area = sub->mdiArea()) {
            area->setActiveSubWindow(sub);
            return;
        }
    }
    frame->activateWindow();
}

} // namespace

HWND attachWindow(QWidget *frame, QWidget *client)
{
    return attach(frame, client, 0);
}

HWND attachControl(QWidget *control, HWND owner)
{
    return attach(control, control, owner);
}

HWND handleOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    const auto &state = BridgeState::instance();
    // The frame is looked up first, so a control or frame is never answered as someone's client.
    if (HWND hwnd = state.handleOfFrame(widget))
        return hwnd;
    return state.handleOfClient(widget);
}

QWidget *widgetOf(HWND hwnd)
{
    const detail::Attached *attached = BridgeState::instance().find(hwnd);
    return attached ? attached->frame.data() : nullptr;
}

QWidget *clientOf(HWND hwnd)
{
    const detail::Attached *attached = BridgeState::instance().find(hwnd);
    return attached ? attached->client.data() : nullptr;
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // Each step below can run other code, so every later step checks the guarded pointer again
    // before using the frame.
    QPointer<QWidget> frame = widgetOf(hwnd);
    if (!frame)
        return false;
    const bool noActivate = flags & SWP_NOACTIVATE;
    if (!(flags & SWP_NOMOVE))
        frame->move(x, y); // a top-level window's position is its frame's, as on the desktop
    if (frame && !(flags & SWP_NOSIZE)) {
        // cx, cy cover the whole frame; Qt sizes the inside of a top-level window.
        const QSize decoration = frame->frameGeometry().size() - frame->size();
        frame->resize(std::max(0, cx - decoration.width()), std::max(0, cy - decoration.height()));
    }
    if (frame && !(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            applyTopmost(frame, insertAfter == HWND_TOPMOST, noActivate);
        } else if (insertAfter == HWND_TOP) {
            frame->raise();
        } else if (QWidget *above = widgetOf(insertAfter);
                   above && above->parentWidget() == frame->parentWidget()) {
            frame->stackUnder(above);
        }
    }
    if (frame && (flags & SWP_SHOWWINDOW) && !frame->isVisible()) {
        const bool showWithoutActivating = frame->testAttribute(Qt::WA_ShowWithoutActivating);
        frame->setAttribute(Qt::WA_ShowWithoutActivating, noActivate || showWithoutActivating);
        frame->show();
        frame->setAttribute(Qt::WA_ShowWithoutActivating, showWithoutActivating);
    }
    // Activation is not tied to any other flag: a call that only moves the window activates it
    // too.
    if (frame && !noActivate)
        activate(frame);
    return true;
}

bool TrackMouseEvent(TRACKMOUSEEVENT *track)
{
    // The record must state exactly its 16-byte size.
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT))
        return false;
    detail::Attached *attached = BridgeState::instance().find(track->hwndTrack);
    if (!attached)
        return false;
    // Flags without TME_LEAVE change nothing but still succeed.
    if (track->dwFlags & TME_LEAVE)
        attached->leaveTracked = !(track->dwFlags & TME_CANCEL);
    return true;
}

} // namespace win
