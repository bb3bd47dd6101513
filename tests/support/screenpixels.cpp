/*
 * Compares what a window's repaints have left on the screen with the same window rendered from
 * scratch, and waits for the two to agree. pixelsOnScreen grabs the native window from its screen,
 * while drawnAfresh has the widget paint itself into a pixmap. Both images are converted to RGB32
 * so that pixelsApart can read each scanline as an array of QRgb values.
 */
#include "screenpixels.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

QImage pixelsOnScreen(QWidget *window)
{
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage drawnAfresh(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int pixelsApart(const QImage &a, const QImage &b, int tolerance)
{
    // Differing sizes count as the larger image's full area: 100x50 against 80x50 gives 5000.
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int difference = std::max({std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                                             std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                                             std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))});
            if (difference > tolerance)
                ++apart;
        }
    }
    return apart;
}

bool comesToShowAFreshDrawing(QWidget *window)
{
    const QDeadlineTimer deadline(2000);
    for (;;) {
        // Uses the default tolerance, so channel differences of up to 8 do not count.
        if (pixelsApart(pixelsOnScreen(window), drawnAfresh(window)) == 0)
            return true;
        if (deadline.hasExpired())
            return false;
        // Lets queued paint events run so that their pixels can reach the screen before the next
        // grab.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

} // namespace testsupport
