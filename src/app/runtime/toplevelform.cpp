/*
 * Gives a form its own desktop window. createFrame builds a FormMainWindow with the client widget
 * as its central widget, and the other overrides place, show, activate and fit menus and a status
 * bar onto that window. The casts to QMainWindow hold only while m_frame is the window createFrame
 * made.
 */
#include "toplevelform.h"

#include "formwindow.h"
#include "qtbridge.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace rt {

TopLevelForm::TopLevelForm(std::string name)
    : Form(std::move(name))
{
}

QWidget *TopLevelForm::createClient(QSize designSize)
{
    return new detail::ClientArea(designSize);
}

Form::FrameWidgets TopLevelForm::createFrame(QSize designClientSize)
{
    auto *window = new detail::FormMainWindow(this);
    QWidget *client = createClient(designClientSize);
    window->setCentralWidget(client);
    // The window type is chosen once the central widget is set: Qt::Tool for a tool window,
    // Qt::Window otherwise.
    window->setWindowFlags(frameFlags(isToolWindow() ? Qt::Tool : Qt::Window));
    return {window, client};
}

void TopLevelForm::placeNewFrame()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // On an available area of 1920x1040 at the origin, the centre is (959,519), so an 800x600
        // window moves to (559,219). Without a screen, the window stays where it was made.
        m_frame->move(available.center() - QPoint(m_frame->width() / 2, m_frame->height() / 2));
    }
}

void TopLevelForm::windowLoaded()
{
    // Highlighting a menu item is a message to the window, like its moves.
    auto *window = static_cast<QMainWindow *>(m_frame.data());
    // qobject_cast yields null when the menu widget is missing or is not a QMenuBar, and then no
    // menus are attached.
    if (auto *bar = qobject_cast<QMenuBar *>(window->menuWidget()))
        win::attachMenus(bar, hWnd());
}

void TopLevelForm::showFrame()
{
    m_frame->show();
    // The window is shown first, because raise and activation act on a visible window.
    activateFrame();
}

void TopLevelForm::activateFrame()
{
    // A minimized window brought to the front is restored, as the desktop restores it; a
    // maximized one stays maximized.
    if (m_frame->isMinimized())
        m_frame->setWindowState(m_frame->windowState() & ~Qt::WindowMinimized);
    m_frame->raise();
    m_frame->activateWindow();
}

bool TopLevelForm::isFrameShown() const
{
    return m_frame->isVisible();
}

QMenuBar *TopLevelForm::frameMenuBar()
{
    // QMainWindow::menuBar makes an empty menu bar when the window has none.
    return static_cast<QMainWindow *>(m_frame.data())->menuBar();
}

void TopLevelForm::placeStatusBar(QStatusBar *bar)
{
    // The main window takes ownership of the bar and deletes any status bar it had before.
    static_cast<QMainWindow *>(m_frame.data())->setStatusBar(bar);
}

} // namespace rt
