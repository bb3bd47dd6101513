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
    return static_cast<int>(std::lround(TwipsPerInch / dotsPerInch));
}

QScreen *screen() { return QGuiApplication::primaryScreen(); }
} // namespace

int TwipsPerPixelX() { return twipsPerPixel(screen() ? screen()->logicalDotsPerInchX() : 96.0); }

int TwipsPerPixelY() { return twipsPerPixel(screen() ? screen()->logicalDotsPerInchY() : 96.0); }

} // namespace rt
