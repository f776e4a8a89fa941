// The size of the game's screen in pixels, and the pixel convention shared
// by cameras, the interface and touch input.
//
// Screen pixels count from the lower-left corner of the window's drawable
// area: x to the right, y up, (0, 0) to (width, height). Window events that
// arrive top-down in window points are converted with toScreenPixels.
// Headless runs keep the default size (1280 x 720) unless a test sets one.
#pragma once

#include "engine/core/math.h"

namespace gs {

namespace Screen {
int width();
int height();
// Drawable pixels per window point (above 1 on high-density displays).
float pixelsPerPoint();
void setSize(int widthPixels, int heightPixels, float pixelsPerPoint = 1.0f);
// A window position in points, measured from the top-left corner, as
// screen pixels from the lower-left corner.
Vec2 toScreenPixels(float windowX, float windowY);
}  // namespace Screen

}  // namespace gs
