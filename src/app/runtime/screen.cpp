/*
 * Converts between twips and pixels using the primary screen's logical resolution, with 96 DPI
 * when there is no screen or it reports none. The screen is asked again on every call.
 */
#include "screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace rt {
namespace {
constexpr double TwipsPerInch = 1440.0;

int twipsPerPixel(double dotsPerInch)
{
    if (dotsPerInch <= 0)
        dotsPerInch = 96.0;
    // 1440/96 = 15 and 1440/144 = 10. At 100 DPI the result is 14.4, which rounds to 14.
    return static_cast<int>(std::lround(TwipsPerInch / dotsPerInch));
}

QScreen *screen()
{
    return QGuiApplication::primaryScreen();
}
} // namespace

int TwipsPerPixelX()
{
    return twipsPerPixel(screen() ? screen()->logicalDotsPerInchX() : 96.0);
}

int TwipsPerPixelY()
{
    return twipsPerPixel(screen() ? screen()->logicalDotsPerInchY() : 96.0);
}

} // namespace rt

namespace rt {

int twipsToPixelsX(double twips)
{
    // At 15 twips per pixel, 1000 twips is 66.67 pixels, which rounds to 67.
    return static_cast<int>(std::lround(twips / TwipsPerPixelX()));
}

int twipsToPixelsY(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixelY()));
}

double pixelsToTwipsX(int pixels)
{
    return static_cast<double>(pixels) * TwipsPerPixelX();
}

double pixelsToTwipsY(int pixels)
{
    return static_cast<double>(pixels) * TwipsPerPixelY();
}

} // namespace rt
