// Screen size shared by cameras, the interface and input.
#include "engine/render/screen.h"

namespace gs {

namespace {
int g_width = 1280;
int g_height = 720;
float g_pixelsPerPoint = 1.0f;
}  // namespace

namespace Screen {
int width() { return g_width; }
int height() { return g_height; }
float pixelsPerPoint() { return g_pixelsPerPoint; }
void setSize(int widthPixels, int heightPixels, float pixelsPerPoint) {
  g_width = widthPixels > 0 ? widthPixels : 1;
  g_height = heightPixels > 0 ? heightPixels : 1;
  g_pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}
Vec2 toScreenPixels(float windowX, float windowY) {
  return {windowX * g_pixelsPerPoint, static_cast<float>(g_height) - windowY * g_pixelsPerPoint};
}
}  // namespace Screen

}  // namespace gs
