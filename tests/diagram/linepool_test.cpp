/*
 * Checks what a LinePool actually draws, in a 400-pixel top-level window that holds a pool of four
 * lines and an opaque 40-pixel child in its corner. Line ends are set in twips through place,
 * converted from whole pixels. settle runs the event loop several times so that repaints finish
 * before any pixels are read. One test looks for the text colour on a line and away from it. The
 * other resets two lines to a known state before each change, then requires the screen to come to
 * match a fresh drawing, so that nothing of an earlier position or width remains.
 */
#include "linepool.h"
#include "program.h"
#include "screen.h"
#include "screenpixels.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

/// A top-level window holding a pool of lines, with a small opaque window of its own in the
/// top-left corner, above the lines, as the table windows lie over the container.
class LinePoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 400);
        // The pool is created before the corner child, so the corner, later in stacking order,
        // lies above the lines.
        pool = new diagram::LinePool(4, window.get());
        corner = new QWidget(window.get());
        corner->setAutoFillBackground(true);
        corner->setGeometry(0, 0, 40, 40);
        window->show();
        // Pixels read before the window is exposed would not show its drawing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    static void settle()
    {
        // Three passes, so that events posted while earlier ones are handled also get processed.
        for (int i = 0; i < 3; ++i)
            rt::DoEvents();
    }
    // Ends always come from whole pixels, so they read back exactly when converted again.
    static float twipsX(int pixels) { return static_cast<float>(pixels * rt::TwipsPerPixelX()); }
    static float twipsY(int pixels) { return static_cast<float>(pixels * rt::TwipsPerPixelY()); }

    void place(int index, QLine line)
    {
        // Each end is set by its own call, in the order X1, Y1, X2, Y2.
        pool->setX1(index, twipsX(line.x1()));
        pool->setY1(index, twipsY(line.y1()));
        pool->setX2(index, twipsX(line.x2()));
        pool->setY2(index, twipsY(line.y2()));
    }

    /// Whether the screen shows the text colour at `point` of the window, or next to it.
    bool showsInk(QPoint point) const
    {
        // On a high-density screen the image is larger than the window, so each point is scaled by
        // devicePixelRatio before it is read.
        const QImage screen = testsupport::pixelsOnScreen(window.get());
        const QColor ink = window->palette().color(QPalette::Active, QPalette::WindowText);
        // The whole 3×3 neighbourhood is searched, so a line passing one pixel from the point
        // still counts.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint at = (point + QPoint(dx, dy)) * screen.devicePixelRatio();
                if (screen.valid(at) && screen.pixelColor(at) == ink)
                    return true;
            }
        }
        return false;
    }

    std::unique_ptr<QWidget> window;
    diagram::LinePool *pool = nullptr;
    QWidget *corner = nullptr;
};

TEST_F(LinePoolTest, AVisibleLineIsDrawnWhereItIs)
{
    place(0, {200, 200, 300, 250});
    pool->setVisible(0, true);
    settle();

    // The midpoint of (200,200)-(300,250) is (250,225); (100,300) lies well away from the line.
    EXPECT_TRUE(showsInk({250, 225}));
    EXPECT_FALSE(showsInk({100, 300}));
    EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(window.get()));
}

TEST_F(LinePoolTest, TheScreenAfterAChangeShowsNothingOfTheLinesBefore)
{
    // Each case starts from line 0 shown from (200, 200) to (300, 250) and line 1 shown
    // slanting across the window.
    const struct
    {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"shown end by end, as the builder shows a line before it sets its far end",
         [this] {
             pool->setX1(2, twipsX(120));
             pool->setY1(2, twipsY(90));
             pool->setVisible(2, true);
             pool->setX2(2, twipsX(330));
             pool->setY2(2, twipsY(360));
         }},
        {"both ends moved, as a drag moves them",
         [this] {
             place(0, {180, 60, 350, 150});
         }},
        {"moved several times before a repaint",
         [this] {
             for (int step = 0; step < 5; ++step)
                 place(0, {200 + 10 * step, 200, 300, 250 - 20 * step});
         }},
        {"repainted between the setting of its ends",
         [this] {
             // The explicit repaint draws the line with a new X1 and the old Y1, and the screen
             // must later show nothing of that state.
             pool->setX1(0, twipsX(60));
             pool->repaint();
             pool->setY1(0, twipsY(380));
         }},
        {"highlighted, as an activation does", [this] { pool->setBorderWidth(1, 2); }},
        {"highlighted and thin again",
         [this] {
             pool->setBorderWidth(1, 2);
             settle();
             pool->setBorderWidth(1, 1);
         }},
        {"hidden", [this] { pool->setVisible(0, false); }},
        {"moved under the corner window and out again",
         [this] {
             // First end under the corner window, then out again: neither the corner nor the area
             // around it may keep a piece of the line.
             place(0, {10, 10, 300, 250});
             settle();
             place(0, {60, 50, 300, 250});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int index = 0; index < pool->count(); ++index)
            pool->setVisible(index, false);
        pool->setBorderWidth(1, 1);
        place(0, {200, 200, 300, 250});
        place(1, {60, 50, 390, 330});
        pool->setVisible(0, true);
        pool->setVisible(1, true);
        settle();
        ASSERT_TRUE(testsupport::comesToShowAFreshDrawing(window.get()));

        c.change();
        settle();

        EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(window.get()));
    }
}

} // namespace
