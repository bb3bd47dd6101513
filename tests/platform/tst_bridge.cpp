/*
 * Tests the bridge that gives Qt widgets window handles and turns Qt events into window messages.
 * The cases cover handle lifetime, position and size notices, mouse moves and cursor requests,
 * leave tracking, the wheel, menu highlights, desktop-wide notices, application activation and
 * SetWindowPos. Each test attaches widgets, watches their handles through the MessageLog
 * singleton, causes Qt events or sends messages, and compares what was recorded. Because the log
 * is shared by the whole process, BridgeTest restores every procedure and clears the log before
 * and after each test.
 */
#include "mdifixture.h"
#include "messagelog.h"
#include "qtbridge.h"
#include "windowtable.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using namespace fixture;

namespace {

// Packs a point as x in the low word and y in the high word, the layout the tests compare WM_MOVE
// and WM_MOUSEMOVE against.
win::LPARAM words(QPoint p)
{
    return win::makeLong(p.x(), p.y());
}

class BridgeTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageLog::instance().forgetAll(); }
    void TearDown() override { MessageLog::instance().forgetAll(); }
    MessageLog &log = MessageLog::instance();
};

TEST_F(BridgeTest, HandlesAreUniqueNonZeroAndReleasedWithTheWidget)
{
    auto frame = std::make_unique<QWidget>();
    auto *client = new QWidget(frame.get());
    auto *control = new QLineEdit(client);
    auto *label = new QLabel(client);
    // After attachWindow, both the frame and its client map to the same handle. A child that is
    // never attached, such as the label, has handle 0.
    const win::HWND h = win::attachWindow(frame.get(), client);
    const win::HWND c = win::attachControl(control, h);
    EXPECT_NE(h, 0u);
    EXPECT_NE(c, 0u);
    EXPECT_NE(h, c);
    // Attaching the same frame a second time returns the handle it already has.
    EXPECT_EQ(win::attachWindow(frame.get(), client), h);
    EXPECT_EQ(win::handleOf(frame.get()), h);
    EXPECT_EQ(win::handleOf(client), h);
    EXPECT_EQ(win::handleOf(control), c);
    EXPECT_EQ(win::handleOf(label), 0u);
    EXPECT_EQ(win::widgetOf(h), frame.get());
    EXPECT_EQ(win::clientOf(h), client);

    // Destroying the frame also deletes its children, so both handles become invalid. The next
    // handle issued is neither of them.
    frame.reset();
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_FALSE(win::IsWindow(c));
    EXPECT_EQ(win::widgetOf(h), nullptr);
    auto other = std::make_unique<QWidget>();
    const win::HWND next = win::attachWindow(other.get(), other.get());
    EXPECT_NE(next, h);
    EXPECT_NE(next, c);
}

TEST_F(BridgeTest, PositionChangeSendsMoveAndSizeFromInside)
{
    MdiWindows w;
    log.watch(w.hwnd);
    const QPoint origin = w.client->mapTo(w.viewport(), QPoint(0, 0));
    const QSize size = w.client->size();
    struct Case
    {
        win::UINT flags;
        std::vector<win::UINT> nested;
    };
    // Each flag case lists the messages expected inside the position change: SWP_NOMOVE drops
    // WM_MOVE, SWP_NOSIZE drops WM_SIZE, and both flags together drop both.
    const Case cases[] = {
        {0, {win::WM_MOVE, win::WM_SIZE}},
        {win::SWP_NOMOVE, {win::WM_SIZE}},
        {win::SWP_NOSIZE, {win::WM_MOVE}},
        {win::SWP_NOMOVE | win::SWP_NOSIZE, {}},
    };
    for (const Case &c : cases) {
        win::WINDOWPOS pos;
        pos.flags = c.flags;
        EXPECT_EQ(win::SendMessageA(w.hwnd, win::WM_WINDOWPOSCHANGED, 0,
                                    reinterpret_cast<win::LPARAM>(&pos)),
                  0);
        const auto messages = log.take();
        // messages[0] is the position change itself, recorded at depth 0; the nested messages
        // follow it.
        ASSERT_EQ(messages.size(), c.nested.size() + 1) << c.flags;
        for (std::size_t i = 0; i < c.nested.size(); ++i) {
            const Message &m = messages[i + 1];
            EXPECT_EQ(m.msg, c.nested[i]);
            EXPECT_EQ(m.depth, 1); // sent while the position change was being processed
            // WM_MOVE carries the client's origin in viewport coordinates, not the frame's
            // position, and WM_SIZE carries the client's size.
            EXPECT_EQ(m.lParam, m.msg == win::WM_MOVE ? words(origin)
                                                      : win::makeLong(size.width(), size.height()));
        }
    }
    // A message number outside the ones above also returns 0.
    EXPECT_EQ(win::SendMessageA(w.hwnd, 0x0400, 1, 2), 0);
}

TEST_F(BridgeTest, MovingAChildWindowReportsFramePositionAndClientOrigin)
{
    MdiWindows w;
    log.watch(w.hwnd);
    // The second point lies left of and above the area, so the client origin becomes negative and
    // checks the sign handling of the packed words.
    for (const QPoint to : {QPoint(120, 90), QPoint(-40, -25)}) {
        w.sub->move(to);
        const auto messages = log.take();
        ASSERT_EQ(messages.size(), 2u);
        ASSERT_EQ(messages[0].msg, win::WM_WINDOWPOSCHANGED);
        // The position record reports the subwindow frame's position and size, while the WM_MOVE
        // that follows reports where the client starts.
        const win::WINDOWPOS &pos = *messages[0].position;
        EXPECT_EQ(pos.hwnd, w.hwnd);
        EXPECT_EQ(QPoint(pos.x, pos.y), to);
        EXPECT_EQ(QSize(pos.cx, pos.cy), w.sub->size());
        EXPECT_EQ(pos.flags, win::SWP_NOSIZE);
        EXPECT_EQ(messages[1].msg, win::WM_MOVE);
        const QPoint origin = w.client->mapTo(w.viewport(), QPoint(0, 0));
        EXPECT_EQ(loWord(messages[1].lParam), origin.x());
        EXPECT_EQ(hiWord(messages[1].lParam), origin.y());
    }
    // Confirms that the last move left the client origin negative in x, so the loWord checks above
    // really exercised sign extension.
    EXPECT_LT(loWord(win::makeLong(w.client->mapTo(w.viewport(), QPoint()).x(), 0)), 0);

    // A resize alone gives a record flagged SWP_NOMOVE and a WM_SIZE, with no WM_MOVE.
    w.sub->resize(400, 300);
    const auto messages = log.take();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].position->flags, win::SWP_NOMOVE);
    EXPECT_EQ(QSize(messages[0].position->cx, messages[0].position->cy), QSize(400, 300));
    EXPECT_EQ(messages[1].msg, win::WM_SIZE);
}

TEST_F(BridgeTest, MovingATopLevelWindowReportsScreenCoordinates)
{
    QWidget top;
    top.resize(200, 150);
    const win::HWND h = win::attachWindow(&top, &top);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    log.watch(h);
    // A top-level move goes through the window system and arrives later, so the loop keeps
    // collecting WM_MOVE until one has come. The last one must carry the client origin in screen
    // coordinates.
    top.move(top.pos() + QPoint(37, 23));
    std::vector<Message> moves;
    ASSERT_TRUE(waitUntil([&] {
        for (const Message &m : log.take(win::WM_MOVE))
            moves.push_back(m);
        return !moves.empty();
    }));
    const QPoint origin = top.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(loWord(moves.back().lParam), origin.x());
    EXPECT_EQ(hiWord(moves.back().lParam), origin.y());
}

TEST_F(BridgeTest, MouseOverSurfaceLabelAndControls)
{
    MdiWindows w;
    log.watch(w.hwnd);
    log.watch(w.hText);
    // WM_SETCURSOR's lParam holds the hit-test code in the low word and the mouse message that
    // caused it in the high word.
    const win::LPARAM cursor = win::makeLong(win::HTCLIENT, win::WM_MOUSEMOVE);

    // Over the bare surface, the window is asked for the cursor, naming itself in wParam, and then
    // gets the move in client coordinates.
    w.moveMouse(w.client, QPoint(100, 150)); // the surface
    auto m = log.take();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].hwnd, w.hwnd);
    EXPECT_EQ(m[0].msg, win::WM_SETCURSOR);
    EXPECT_EQ(m[0].wParam, w.hwnd);
    EXPECT_EQ(m[0].lParam, cursor);
    EXPECT_EQ(m[1].msg, win::WM_MOUSEMOVE);
    EXPECT_EQ(m[1].lParam, win::makeLong(100, 150));

    // A label has no handle, so the window receives the move, with the point translated from the
    // label into client coordinates.
    w.moveMouse(w.label, QPoint(5, 6)); // a label is part of the surface
    m = log.take();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].wParam, w.hwnd);
    EXPECT_EQ(m[1].msg, win::WM_MOUSEMOVE);
    EXPECT_EQ(m[1].lParam, words(w.label->mapTo(w.client, QPoint(5, 6))));

    // Both the window and the text box are watched here, which is why the control's WM_MOUSEMOVE
    // shows up in the log.
    w.moveMouse(w.text, QPoint(7, 8)); // a control: its owner is asked for the cursor
    m = log.take();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].hwnd, w.hwnd);
    EXPECT_EQ(m[0].msg, win::WM_SETCURSOR);
    EXPECT_EQ(m[0].wParam, w.hText);
    EXPECT_EQ(m[0].lParam, cursor);
    EXPECT_EQ(m[1].hwnd, w.hText); // the move goes to the control, not the owner
    EXPECT_EQ(m[1].msg, win::WM_MOUSEMOVE);
}

TEST_F(BridgeTest, OneLeaveNotificationPerTrackingRequest)
{
    MdiWindows w;
    log.watch(w.hwnd);
    // cbSize must equal the structure's size; the last step shows that 12 is refused.
    win::TRACKMOUSEEVENT track;
    track.cbSize = sizeof track;
    track.dwFlags = win::TME_LEAVE;
    track.hwndTrack = w.hwnd;

    w.moveMouse(w.client, QPoint(100, 150));
    ASSERT_TRUE(win::TrackMouseEvent(&track));
    // Moving onto a control that has its own handle counts as leaving the window and gives one
    // WM_MOUSELEAVE. That uses up the request, so moving back and then onto the button gives
    // nothing more until tracking is asked for again.
    w.moveMouse(w.text, QPoint(5, 5)); // onto a control with a handle
    w.moveMouse(w.client, QPoint(100, 150));
    w.moveMouse(w.button, QPoint(5, 5)); // not asked for again: nothing
    EXPECT_EQ(log.take(win::WM_MOUSELEAVE).size(), 1u);

    w.moveMouse(w.client, QPoint(100, 150));
    ASSERT_TRUE(win::TrackMouseEvent(&track));
    w.moveMouse(w.viewport(), QPoint(5, 5)); // out of the window
    EXPECT_EQ(log.take(win::WM_MOUSELEAVE).size(), 1u);

    w.moveMouse(w.client, QPoint(100, 150));
    // TME_CANCEL withdraws the pending request, so leaving the window afterwards sends no notice.
    track.dwFlags = win::TME_LEAVE | win::TME_CANCEL;
    ASSERT_TRUE(win::TrackMouseEvent(&track));
    w.moveMouse(w.viewport(), QPoint(5, 5));
    EXPECT_TRUE(log.take(win::WM_MOUSELEAVE).empty());

    track.cbSize = 12;
    EXPECT_FALSE(win::TrackMouseEvent(&track));
}

TEST_F(BridgeTest, WheelCarriesKeysSignedDistanceAndScreenPosition)
{
    MdiWindows w;
    log.watch(w.hwnd);
    const QPoint local = w.label->mapTo(w.area.get(), QPoint(3, 3));
    const QPoint global = w.area->mapToGlobal(local);
    // A Ctrl wheel step of -120. wParam carries the key flags in the low word and the signed
    // distance in the high word. lParam carries the screen position, not the position local to the
    // area.
    QWheelEvent wheel(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    // The event goes to the area's native window; the log shows it arriving at the child window,
    // which is the only one watched.
    QCoreApplication::sendEvent(w.area->windowHandle(), &wheel);
    const auto m = log.take(win::WM_MOUSEWHEEL);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].wParam & 0xFFFF, win::MK_CONTROL);
    EXPECT_EQ(static_cast<std::int16_t>((m[0].wParam >> 16) & 0xFFFF), -120);
    EXPECT_EQ(loWord(m[0].lParam), global.x());
    EXPECT_EQ(hiWord(m[0].lParam), global.y());
}

/// A window with a menu bar attached to the message layer; its menus are added afterwards, as
/// forms add theirs.
struct WindowWithMenuBar
{
    // attachMenus is called on an empty bar. The menu tests add their menus afterwards and still
    // receive messages for them.
    WindowWithMenuBar()
    {
        auto *layout = new QVBoxLayout(&top);
        bar = new QMenuBar(&top);
        layout->setMenuBar(bar);
        top.resize(300, 200);
        hwnd = win::attachWindow(&top, &top);
        win::attachMenus(bar, hwnd);
    }

    QWidget top;
    QMenuBar *bar = nullptr;
    win::HWND hwnd = 0;
};

TEST_F(BridgeTest, MenuHighlightAndClose)
{
    WindowWithMenuBar w;
    QWidget &top = w.top;
    const win::HWND h = w.hwnd;
    // Menus built after the bar was attached, as forms build theirs.
    QMenu *files = w.bar->addMenu("&Ficheros");
    QAction *open = files->addAction("&Abrir...");
    files->addSeparator();
    QMenu *recent = files->addMenu("Recientes");
    recent->addAction("uno");
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    log.watch(h);

    // Expected sequence: the bar title is highlighted (MF_HILITE with MF_POPUP), then Abrir
    // (MF_HILITE, nonzero item number), then the submenu (popup flags, a different number).
    // Closing is reported as wParam 0xFFFF0000 with lParam 0.
    files->popup(top.mapToGlobal(QPoint(10, 30)));
    files->setActiveAction(open);
    files->setActiveAction(recent->menuAction());
    files->hide();
    // Only the menu's messages: showing it may also activate the application.
    auto menuSelects = [&] {
        return std::count_if(log.messages.begin(), log.messages.end(),
                             [](const Message &x) { return x.msg == win::WM_MENUSELECT; });
    };
    ASSERT_TRUE(waitUntil([&] { return menuSelects() >= 4; })) << menuSelects();
    const auto m = log.take(win::WM_MENUSELECT);
    ASSERT_EQ(m.size(), 4u);
    auto item = [](const Message &x) { return x.wParam & 0xFFFF; };
    auto flags = [](const Message &x) { return (x.wParam >> 16) & 0xFFFF; };
    EXPECT_EQ(flags(m[0]), win::MF_HILITE | win::MF_POPUP); // the menu-bar title
    EXPECT_EQ(flags(m[1]), win::MF_HILITE);
    EXPECT_NE(item(m[1]), 0u);
    EXPECT_EQ(flags(m[2]), win::MF_HILITE | win::MF_POPUP);
    EXPECT_NE(item(m[2]), item(m[1]));
    EXPECT_EQ(m[3].wParam, 0xFFFF0000u);
    EXPECT_EQ(m[3].lParam, 0);
    for (const Message &x : m)
        EXPECT_EQ(x.msg, win::WM_MENUSELECT);

    // Showing the menu again must give Abrir the same item number as before.
    files->popup(top.mapToGlobal(QPoint(10, 30))); // the same action keeps its number
    files->setActiveAction(open);
    files->hide();
    ASSERT_TRUE(waitUntil([&] { return menuSelects() >= 3; })) << menuSelects();
    EXPECT_EQ(item(log.take(win::WM_MENUSELECT)[1]), item(m[1]));
}

TEST_F(BridgeTest, PointerMovesWithinOneMenuItemReportItsHighlightOnce)
{
    WindowWithMenuBar w;
    QWidget &top = w.top;
    const win::HWND h = w.hwnd;
    QMenu *files = w.bar->addMenu("&Ficheros");
    QAction *open = files->addAction("&Abrir...");
    QAction *save = files->addAction("&Guardar");
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    files->popup(top.mapToGlobal(QPoint(10, 30)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(files));
    log.watch(h);

    const QRect openItem = files->actionGeometry(open);
    const QRect saveItem = files->actionGeometry(save);
    // A hand resting on an item moves a few pixels now and then.
    for (int dx : {10, 13, 16, 19})
        QTest::mouseMove(files, openItem.topLeft() + QPoint(dx, openItem.height() / 2));
    ASSERT_TRUE(waitUntil([&] { return files->activeAction() == open; }));
    QTest::mouseMove(files, saveItem.center());
    QTest::mouseMove(files, saveItem.center() + QPoint(3, 0));
    QTest::mouseMove(files, openItem.center());
    ASSERT_TRUE(waitUntil([&] { return files->activeAction() == open; }));
    files->hide();
    // Waits until the close message is the last one recorded, so that every highlight before it
    // has already arrived.
    ASSERT_TRUE(waitUntil([&] {
        const auto &m = log.messages;
        return !m.empty() && m.back().msg == win::WM_MENUSELECT && m.back().wParam == 0xFFFF0000u;
    }));

    std::vector<std::uint32_t> highlighted;
    for (const Message &x : log.take(win::WM_MENUSELECT))
        highlighted.push_back(x.wParam & 0xFFFF);
    ASSERT_EQ(highlighted.size(), 4u) << "one message per change of highlight, one at the close";
    EXPECT_NE(highlighted[0], highlighted[1]);
    EXPECT_EQ(highlighted[2], highlighted[0]);
    EXPECT_EQ(highlighted[3], 0u);
}

TEST_F(BridgeTest, DesktopNotificationsReachTopLevelWindowsOnly)
{
    MdiWindows w;
    // The area itself is attached as a top-level window with its viewport as the client. Only it
    // should get the notices below; the child window is watched to prove it gets none.
    const win::HWND top = win::attachWindow(w.area.get(), w.area->viewport());
    log.watch(top);
    log.watch(w.hwnd);

    const QFont before = QApplication::font();
    QFont bigger = before;
    bigger.setPointSize(before.pointSize() + 3);
    // Each of the two font changes produces one WM_FONTCHANGE, which gives the expected count of
    // 2.
    QApplication::setFont(bigger);
    QApplication::setFont(before);
    auto m = log.take();
    ASSERT_EQ(m.size(), 2u);
    for (const Message &x : m) {
        EXPECT_EQ(x.hwnd, top);
        EXPECT_EQ(x.msg, win::WM_FONTCHANGE);
    }

    QScreen *screen = QGuiApplication::primaryScreen();
    // The signal is emitted by hand; the bridge must answer with WM_DISPLAYCHANGE, carrying the
    // screen depth in wParam and the width and height in lParam.
    emit screen->geometryChanged(screen->geometry());
    m = log.take();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].hwnd, top);
    EXPECT_EQ(m[0].msg, win::WM_DISPLAYCHANGE);
    EXPECT_EQ(m[0].wParam, static_cast<win::WPARAM>(screen->depth()));
    EXPECT_EQ(m[0].lParam, win::makeLong(screen->geometry().width(), screen->geometry().height()));

    const bool wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // Only moves into or out of the active state are reported: 0 on leaving, 1 on entering. If the
    // program was active, the sequence goes Inactive (0), Suspended (nothing), Active (1). If it
    // was not, the sequence goes Active (1), Suspended (0), Inactive (nothing).
    emit qGuiApp->applicationStateChanged(wasActive ? Qt::ApplicationInactive
                                                    : Qt::ApplicationActive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended); // still not active
    emit qGuiApp->applicationStateChanged(wasActive ? Qt::ApplicationActive
                                                    : Qt::ApplicationInactive);
    m = log.take();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].hwnd, top);
    EXPECT_EQ(m[0].msg, win::WM_ACTIVATEAPP);
    EXPECT_EQ(m[0].wParam, wasActive ? 0u : 1u);
    EXPECT_EQ(m[1].wParam, wasActive ? 1u : 0u);
}

TEST_F(BridgeTest, FocusMovingBetweenOurOwnWindowsIsNoApplicationSwitch)
{
    QWidget first, second;
    first.resize(100, 100);
    second.resize(100, 100);
    const win::HWND h1 = win::attachWindow(&first, &first);
    win::attachWindow(&second, &second);
    first.show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    first.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return first.isActiveWindow(); }));
    // Watching starts once the first window is active, so the log sees only the switch to the
    // second window and back. The program stays active throughout, so no WM_ACTIVATEAPP is
    // expected.
    log.watch(h1);
    second.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return second.isActiveWindow(); }));
    first.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return first.isActiveWindow(); }));
    QCoreApplication::processEvents();
    // The bridge sends the message when the toolkit says the program lost or gained the focus.
    EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_TRUE(log.take(win::WM_ACTIVATEAPP).empty());
}

TEST_F(BridgeTest, SetWindowPosRaisesWithoutActivatingAndPlacesExactly)
{
    MdiWindows w;
    QMdiSubWindow *other = w.area->addSubWindow(new QWidget);
    other->setGeometry(100, 100, 200, 150);
    other->show();
    // The other subwindow is made active first, so the test can see that SWP_NOACTIVATE leaves it
    // active.
    w.area->setActiveSubWindow(other);
    ASSERT_EQ(w.area->activeSubWindow(), other);

    // With SWP_NOMOVE and SWP_NOSIZE, HWND_TOPMOST only raises the subwindow to the top of the
    // stacking order.
    EXPECT_TRUE(win::SetWindowPos(w.hwnd, win::HWND_TOPMOST, 0, 0, 0, 0,
                                  win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_SHOWWINDOW |
                                      win::SWP_NOACTIVATE));
    EXPECT_EQ(w.area->subWindowList(QMdiArea::StackingOrder).last(), w.sub);
    EXPECT_EQ(w.area->activeSubWindow(), other);

    const QRect before = w.sub->geometry();
    // Without those flags, the zero arguments are applied: the position becomes (0, 0) and the
    // size drops to the subwindow's minimum size.
    EXPECT_TRUE(win::SetWindowPos(w.hwnd, win::HWND_TOPMOST, 0, 0, 0, 0,
                                  win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE));
    EXPECT_EQ(w.sub->pos(), QPoint(0, 0));
    EXPECT_EQ(w.sub->size(), w.sub->minimumSize().expandedTo(QSize(0, 0)));
    EXPECT_TRUE(win::SetWindowPos(w.hwnd, win::HWND_TOPMOST, before.x(), before.y(), before.width(),
                                  before.height(), win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE));
    EXPECT_EQ(w.sub->geometry(), before);
    EXPECT_EQ(w.area->activeSubWindow(), other);

    // HWND_TOP without SWP_NOACTIVATE also makes the subwindow the active one.
    EXPECT_TRUE(
        win::SetWindowPos(w.hwnd, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE));
    EXPECT_EQ(w.area->activeSubWindow(), w.sub);
    // A handle that was never issued makes the call return false.
    EXPECT_FALSE(win::SetWindowPos(0x7FFFFFF0, win::HWND_TOPMOST, 0, 0, 0, 0, 0));
}

} // namespace
