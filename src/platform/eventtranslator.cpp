/*
 * An application-wide event filter that turns Qt events into window messages for the widgets
 * BridgeState knows. Mouse moves and wheel turns go to the handle of the surface or control under
 * the pointer, moves and resizes of a known frame become WM_WINDOWPOSCHANGED, leaving a surface
 * sends a pending WM_MOUSELEAVE, and font, activation and primary-screen changes are broadcast to
 * top-level windows. ensureEventTranslator installs one instance owned by qApp, and the filter
 * never consumes an event, so Qt's own delivery goes on unchanged. A widget gets messages only
 * once BridgeState holds a handle for it.
 */
#include "eventtranslator.h"
#include "records.h"
#include "windowtable.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

namespace win::detail {
namespace {

WPARAM keyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

/// Two words packed as an unsigned message parameter.
WPARAM makeWParam(int low, int high)
{
    // Casting through a 32-bit unsigned value keeps a negative result from being sign-extended
    // when WPARAM is wider than 32 bits.
    return static_cast<WPARAM>(static_cast<std::uint32_t>(makeLong(low, high)));
}

void sendLeaveIfTracked(HWND hwnd)
{
    Attached *attached = BridgeState::instance().find(hwnd);
    if (!attached || !attached->leaveTracked)
        return;
    attached->leaveTracked = false; // one notification per request, as the desktop gives
    SendMessageA(hwnd, WM_MOUSELEAVE, 0, 0);
}

} // namespace

void ensureEventTranslator()
{
    // The QPointer clears itself if the translator is deleted, letting a later call install
    // another; nothing is installed before an application exists.
    static QPointer<EventTranslator> translator;
    if (translator || !qApp)
        return;
    translator = new EventTranslator(qApp); // owned by the application
    qApp->installEventFilter(translator);
}

EventTranslator::EventTranslator(QObject *parent)
    : QObject(parent)
    , m_active(QGuiApplication::applicationState() == Qt::ApplicationActive)
{
    // The starting state is taken in the initialiser list, so only a real change reaches
    // applicationStateChanged's broadcast.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &EventTranslator::applicationStateChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen *screen) {
        watchScreen(screen);
        displayChanged();
    });
    watchScreen(QGuiApplication::primaryScreen());
}

bool EventTranslator::eventFilter(QObject *watched, QEvent *event)
{
    // Nothing may escape into Qt's event delivery; the procedures behind SendMessageA keep
    // their own exceptions, this is the last guard.
    try {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Mouse and wheel are taken from native windows rather than from widgets, so each
            // event is seen once per window instead of once per widget it passes.
            if (watched->isWindowType())
                mouseMoved(static_cast<QWindow *>(watched), *static_cast<QMouseEvent *>(event));
            break;
        case QEvent::Wheel:
            if (watched->isWindowType())
                wheelTurned(static_cast<QWindow *>(watched), *static_cast<QWheelEvent *>(event));
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched->isWidgetType())
                framePlaced(static_cast<QWidget *>(watched), event->type() == QEvent::Move);
            break;
        case QEvent::Leave:
            if (watched->isWidgetType())
                surfaceLeft(static_cast<QWidget *>(watched));
            break;
        case QEvent::ApplicationFontChange:
            if (watched == qApp)
                broadcast(WM_FONTCHANGE, 0, 0);
            break;
        default:
            break;
        }
    } catch (...) {
    }
    // Always false: the event goes on to its receiver.
    return false;
}

QWidget *EventTranslator::topWidgetOf(QWindow *window)
{
    // The last native window and its top-level widget are cached; the cache holds only while that
    // widget still owns the window.
    if (m_lastWindow == window && m_lastTop && m_lastTop->windowHandle() == window)
        return m_lastTop;
    // Otherwise a linear search for any attached frame whose top-level widget owns this native
    // window.
    for (const Attached &attached : BridgeState::instance().all()) {
        if (attached.frame && attached.frame->window()->windowHandle() == window) {
            m_lastWindow = window;
            m_lastTop = attached.frame->window();
            return m_lastTop;
        }
    }
    return nullptr;
}

// The desktop reports the pointer to the window under it: its own surface (the client area and
// any windowless widget on it) gets the cursor request and the mouse move; over a control with a
// window of its own, the control's owner gets the cursor request naming the control, and the
// owner's surface counts as left.
void EventTranslator::mouseMoved(QWindow *window, const QMouseEvent &event)
{
    QWidget *top = topWidgetOf(window);
    if (!top)
        return;
    const QPoint local = event.position().toPoint();
    // Positions outside the top-level widget are ignored.
    if (!top->rect().contains(local))
        return;
    QWidget *target = top->childAt(local);
    if (!target)
        target = top;
    const WPARAM keys = keyState(event.buttons(), event.modifiers());
    auto &state = BridgeState::instance();
    // Climbs from the widget under the pointer up to its window, stopping at the first widget with
    // a handle.
    for (QWidget *w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const HWND hwnd = state.handleOfClient(w)) {
            const QPoint p = w->mapFrom(top, local);
            // The cursor request names the window itself, with HTCLIENT and the triggering message
            // packed in lParam, ahead of the move.
            SendMessageA(hwnd, WM_SETCURSOR, hwnd, makeLong(HTCLIENT, WM_MOUSEMOVE));
            SendMessageA(hwnd, WM_MOUSEMOVE, keys, makeLong(p.x(), p.y()));
            return;
        }
        if (const HWND hwnd = state.handleOfFrame(w)) {
            const Attached *attached = state.find(hwnd);
            // A frame with no owner is a window's border or title, where nothing is sent.
            if (!attached || attached->owner == 0)
                return; // a window's frame: not its surface
            const HWND owner = attached->owner;
            const QPoint p = w->mapFrom(top, local);
            // The owner's surface counts as left before the control gets the move.
            sendLeaveIfTracked(owner);
            SendMessageA(owner, WM_SETCURSOR, hwnd, makeLong(HTCLIENT, WM_MOUSEMOVE));
            // The move goes to the control in its frame's own coordinates; the cursor request
            // above went to its owner.
            SendMessageA(hwnd, WM_MOUSEMOVE, keys, makeLong(p.x(), p.y()));
            return;
        }
    }
}

void EventTranslator::wheelTurned(QWindow *window, const QWheelEvent &event)
{
    // Only the vertical turn is passed on; a purely horizontal turn sends nothing.
    const int delta = event.angleDelta().y();
    QWidget *top = topWidgetOf(window);
    if (!top || delta == 0)
        return;
    const QPoint local = event.position().toPoint();
    QWidget *target = top->childAt(local);
    if (!target)
        target = top;
    auto &state = BridgeState::instance();
    HWND receiver = 0;
    for (QWidget *w = target; w && receiver == 0; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const HWND hwnd = state.handleOfClient(w)) {
            receiver = hwnd;
        } else if (const HWND hwnd = state.handleOfFrame(w)) {
            const Attached *attached = state.find(hwnd);
            // A control's wheel goes to its owner; the loop stops at the first widget with a
            // handle.
            receiver = attached && attached->owner ? attached->owner : hwnd;
        }
    }
    if (receiver == 0)
        return;
    const QPoint global = event.globalPosition().toPoint();
    // Key state in the low word and delta in the high one; unlike the mouse move, the position is
    // in screen coordinates.
    SendMessageA(receiver, WM_MOUSEWHEEL,
                 makeWParam(static_cast<int>(keyState(event.buttons(), event.modifiers())), delta),
                 makeLong(global.x(), global.y()));
}

void EventTranslator::framePlaced(QWidget *frame, bool moved)
{
    const HWND hwnd = BridgeState::instance().handleOfFrame(frame);
    if (hwnd == 0)
        return;
    const QRect g = frame->frameGeometry();
    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.x = g.x();
    pos.y = g.y();
    pos.cx = g.width();
    pos.cy = g.height();
    // The flag marks which half of the rectangle did not change: a Move sets SWP_NOSIZE, a Resize
    // SWP_NOMOVE.
    pos.flags = moved ? SWP_NOSIZE : SWP_NOMOVE;
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

void EventTranslator::surfaceLeft(QWidget *client)
{
    if (const HWND hwnd = BridgeState::instance().handleOfClient(client))
        sendLeaveIfTracked(hwnd);
}

// Qt changes the application state only when focus goes to or comes from another program;
// moving between our own windows keeps it active.
void EventTranslator::applicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    // Repeated states are dropped, so each change is broadcast once.
    if (active == m_active)
        return;
    m_active = active;
    // wParam is 1 when the application becomes active and 0 when it loses activation.
    broadcast(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void EventTranslator::watchScreen(QScreen *screen)
{
    // The previous screen's connection is dropped so only the current primary screen is watched.
    disconnect(m_screenConnection);
    if (screen)
        m_screenConnection =
            connect(screen, &QScreen::geometryChanged, this, &EventTranslator::displayChanged);
}

void EventTranslator::displayChanged()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->geometry().size();
    // Colour depth in wParam, width and height packed in lParam.
    broadcast(WM_DISPLAYCHANGE, static_cast<WPARAM>(screen->depth()),
              makeLong(size.width(), size.height()));
}

// Desktop-wide notifications go to top-level windows only, as the desktop broadcasts them.
void EventTranslator::broadcast(UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (const HWND hwnd : BridgeState::instance().topLevelWindows())
        SendMessageA(hwnd, msg, wParam, lParam);
}

} // namespace win::detail
