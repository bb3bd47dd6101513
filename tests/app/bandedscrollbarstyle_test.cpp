#include "bandedscrollbarstyle.h"
#include "screenpixels.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// The bands must add up to what the style draws in one go.
TEST(BandedScrollBarStyleTest, DrawsEachBarAsTheStyleDoesInOneGo)
{
    struct Bar
    {
        const char *name;
        Qt::Orientation orientation;
        QSize size;
        int value;
        bool pressed;
    };
    const Bar bars[] = {
        {"tall, at the start", Qt::Vertical, {14, 737}, 0, false},
        {"tall, half way", Qt::Vertical, {14, 737}, 500, false},
        {"tall, at the end, slider pressed", Qt::Vertical, {14, 737}, 1000, true},
        {"wide, half way", Qt::Horizontal, {782, 14}, 500, false},
        {"short, drawn in one go anyway", Qt::Vertical, {14, 60}, 500, false},
        {"one band and a pixel", Qt::Vertical, {17, 91}, 300, false},
    };
    rt::BandedScrollBarStyle banded;
    for (const Bar &bar : bars) {
        SCOPED_TRACE(bar.name);
        QScrollBar plain(bar.orientation);
        QScrollBar inBands(bar.orientation);
        inBands.setStyle(&banded);
        for (QScrollBar *scrollBar : {&plain, &inBands}) {
            scrollBar->setRange(0, 1000);
            scrollBar->setPageStep(200);
            scrollBar->setValue(bar.value);
            scrollBar->setSliderDown(bar.pressed);
            scrollBar->resize(bar.size);
        }
        // Drawn, drawn again unchanged, and drawn after the slider has moved: the bar keeps
        // its last drawing for the repaints that find it unchanged.
        for (const int step : {0, 0, 100}) {
            for (QScrollBar *scrollBar : {&plain, &inBands})
                scrollBar->setValue(scrollBar->value() + step);
            const QImage expected = plain.grab().toImage();
            const QImage actual = inBands.grab().toImage();
            // A slanting edge that crosses from one band into the next may come out a shade
            // apart.
            EXPECT_LE(testsupport::pixelsApart(actual, expected, 0), 4);
            EXPECT_EQ(testsupport::pixelsApart(actual, expected, 24), 0);
        }
    }
}

} // namespace
