#pragma once

namespace rt {

/// Twips per screen pixel, a whole number from the screen's logical resolution: 15 at 96 DPI.
int TwipsPerPixelX();
int TwipsPerPixelY();

/// Conversions between twips (the unit of every position and size at the interface) and
/// pixels, rounded to the nearest pixel.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);

} // namespace rt
