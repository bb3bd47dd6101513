#include "eventcounter.h"
#include "linepool.h"
#include "paintedregion.h"
#include "program.h"
#include "screen.h"
#include "screenpixels.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::EventCounter;

/// A top-level window holding a pool of lines, with a small opaque window of its own in the
/// top-left corner, above the lines, as the table windows lie over the container.
class LinePoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 400);
        pool = new diagram::LinePool(4, window.get());
        corner = new QWidget(window.get());
        corner->setAutoFillBackground(true);
        corner->setGeometry(0, 0, 40, 40);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            rt::DoEvents();
    }
    static float twipsX(int pixels) { return static_cast<float>(pixels * rt::TwipsPerPixelX()); }
    static float twipsY(int pixels) { return static_cast<float>(pixels * rt::TwipsPerPixelY()); }

    std::unique_ptr<QWidget> window;
    diagram::LinePool *pool = nullptr;
    QWidget *corner = nullptr;
};

TEST_F(LinePoolTest, SettingALineToWhatItIsAlreadyRepaintsNothing)
{
    pool->setX1(0, twipsX(200));
    pool->setY1(0, twipsY(200));
    pool->setX2(0, twipsX(300));
    pool->setY2(0, twipsY(250));
    pool->setVisible(0, true);
    settle();
    EventCounter paints(pool, QEvent::Paint);

    pool->setX1(0, twipsX(200));
    pool->setBorderWidth(0, 1);
    pool->setVisible(0, true);
    pool->setX1(1, twipsX(10)); // a hidden line
    settle();

    EXPECT_EQ(paints.count, 0);
}

TEST_F(LinePoolTest, ALineRepaintsWhereItWasAndIsNotWhereItOnlyPassedThrough)
{
    // As the builder shows a line before it sets the end at the central window: for a moment
    // that end is still at the corner, under the corner window.
    pool->setX1(0, twipsX(200));
    pool->setY1(0, twipsY(200));
    EventCounter cornerPaints(corner, QEvent::Paint);

    pool->setVisible(0, true);
    pool->setX2(0, twipsX(300));
    pool->setY2(0, twipsY(250));
    settle();

    EXPECT_EQ(cornerPaints.count, 0);
    EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(window.get()));
}

TEST_F(LinePoolTest, APaintInTheMiddleOfAChangeLeavesNothingBehind)
{
    pool->setX1(0, twipsX(200));
    pool->setY1(0, twipsY(200));
    pool->setVisible(0, true); // drawn to the corner by the repaint below
    pool->repaint();
    pool->setX2(0, twipsX(300));
    pool->setY2(0, twipsY(250));
    settle();

    EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(window.get()));
}

TEST_F(LinePoolTest, ASlantingLineRepaintsLittleMoreThanItself)
{
    pool->setX1(0, twipsX(60));
    pool->setY1(0, twipsY(50));
    pool->setX2(0, twipsX(390));
    pool->setY2(0, twipsY(330));
    pool->setVisible(0, true);
    settle();
    testsupport::PaintedRegion painted(pool);

    pool->setBorderWidth(0, 2); // as an activation highlights it
    settle();

    const qint64 box = qint64(390 - 60) * (330 - 50);
    EXPECT_GT(painted.pixels(), 0);
    EXPECT_LT(painted.pixels(), box / 3);
    EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(window.get()));
}

} // namespace
