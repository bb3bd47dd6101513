#include "eventcounter.h"
#include "paintedregion.h"
#include "qtbridge.h"
#include "quietplacement.h"
#include "screenpixels.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// A workspace with one window already drawn in its top left corner, and a window placed over
/// it while quiet.
class QuietPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area = std::make_unique<QMdiArea>();
        area->resize(640, 480);
        below = area->addSubWindow(new QLabel("below"));
        below->setGeometry(0, 0, 260, 200);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        settle();
    }

    QMdiSubWindow *addWindow(QPoint at)
    {
        QMdiSubWindow *window = area->addSubWindow(new QLabel("placed"));
        window->setGeometry(QRect(at, QSize(180, 120)));
        hwnd = win::attachWindow(window, window->widget());
        return window;
    }

    static void settle()
    {
        // Under xcb the server may take a moment to report a change of the window.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    std::unique_ptr<QMdiArea> area;
    QMdiSubWindow *below = nullptr;
    win::HWND hwnd = 0;
};

TEST_F(QuietPlacementTest, aNewWindowIsDrawnOnlyWhereItEndsUp)
{
    // Opened hidden, shown and taken through other places before it stops, as a window is
    // placed when it opens: only where it stops needs drawing. Over the window below, the
    // toolkit would move it by copying the pixels there, which are not the window's.
    const struct
    {
        const char *name;
        std::vector<QPoint> way;
        QPoint end;
    } cases[] = {
        {"through the empty workspace", {{300, 0}, {440, 0}, {440, 200}}, {300, 320}},
        {"over the window below and off it", {{0, 0}, {0, 150}, {300, 150}}, {400, 300}},
        {"off the window below and over it", {{300, 150}, {0, 250}}, {40, 30}},
        {"nowhere else", {}, {300, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow *window = addWindow({420, 320});
        window->hide();
        settle();
        testsupport::PaintedRegion workspacePainted(area->viewport());
        QRegion passed;
        {
            const win::QuietPlacement quiet(hwnd, win::QuietPlacement::Start::NotDrawnYet);
            // Not activated: that would repaint the title bar of the window below.
            win::SetWindowPos(hwnd, win::HWND_TOPMOST, 0, 0, 0, 0,
                              win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_SHOWWINDOW |
                                  win::SWP_NOACTIVATE);
            passed += window->geometry();
            for (const QPoint place : c.way) {
                window->move(place);
                passed += window->geometry();
            }
            window->move(c.end);
        }
        settle();
        EXPECT_EQ(window->pos(), c.end);
        EXPECT_TRUE((workspacePainted.region & (passed - window->geometry())).isEmpty());
        EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(area.get()));
        delete window;
        settle();
    }
}

TEST_F(QuietPlacementTest, aWindowOnScreenUncoversWhereItWas)
{
    QMdiSubWindow *window = addWindow({40, 30});
    settle();
    testsupport::EventCounter belowPainted(below, QEvent::Paint);
    {
        const win::QuietPlacement quiet(hwnd);
        // The way keepOnTop takes it: to the corner with no size, then back and away.
        win::SetWindowPos(hwnd, win::HWND_TOPMOST, 0, 0, 0, 0,
                          win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
        window->setGeometry(380, 250, 180, 120);
    }
    settle();
    EXPECT_EQ(window->geometry(), QRect(380, 250, 180, 120));
    EXPECT_GE(belowPainted.count, 1);
    EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(area.get()));
}

TEST_F(QuietPlacementTest, leavesTheWindowAndItsParentRepaintingAsBefore)
{
    QMdiSubWindow *window = addWindow({300, 200});
    window->setUpdatesEnabled(false);
    {
        const win::QuietPlacement quiet(hwnd);
        window->move(320, 220);
    }
    // What was quiet before stays quiet; the rest repaints again.
    EXPECT_FALSE(window->updatesEnabled());
    EXPECT_TRUE(area->viewport()->updatesEnabled());
    EXPECT_TRUE(window->autoFillBackground());
    window->setUpdatesEnabled(true);
    {
        const win::QuietPlacement quiet(hwnd);
    }
    EXPECT_TRUE(window->updatesEnabled());
    EXPECT_TRUE(window->widget()->updatesEnabled());
    // A handle that is gone places nothing and breaks nothing.
    delete window;
    const win::QuietPlacement gone(hwnd);
}

} // namespace
