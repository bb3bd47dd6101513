#pragma once

namespace rt {

/// Twips per screen pixel, a whole number from the screen's logical resolution: 15 at 96 DPI.
int TwipsPerPixelX();
int TwipsPerPixelY();

} // namespace rt
