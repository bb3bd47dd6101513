#pragma once

#include "bridgestate.h"

#include <QObject>
#include <QPointer>

class QMouseEvent;
class QScreen;
class QWheelEvent;
class QWindow;

namespace win::detail {

/// Watches the application's events and sends the matching messages to attached windows through
/// their current procedures. One per application, owned by it.
class EventTranslator : public QObject
{
    Q_OBJECT
public:
    explicit EventTranslator(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *topWidgetOf(QWindow *window);
    void mouseMoved(QWindow *window, const QMouseEvent &event);
    void wheelTurned(QWindow *window, const QWheelEvent &event);
    void framePlaced(QWidget *frame, bool moved);
    void surfaceLeft(QWidget *client);
    void applicationStateChanged(Qt::ApplicationState state);
    void watchScreen(QScreen *screen);
    void displayChanged();
    void broadcast(UINT msg, WPARAM wParam, LPARAM lParam);

    bool m_active = false;
    QPointer<QWindow> m_lastWindow; // the last window looked up, and its widget
    QPointer<QWidget> m_lastTop;
    QMetaObject::Connection m_screenConnection;
};

} // namespace win::detail
