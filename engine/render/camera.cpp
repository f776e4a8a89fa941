// Cameras: projection, viewport mapping, screen rays.
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace gs {

// Turns a camera's settings into matrices, pixel sizes and rays, and enters or removes the camera
// in the render system as it is enabled or disabled. World points pass through the view and
// projection matrices to viewport units, then through `rect` to screen pixels; the way back undoes
// `rect` first, then scales by the view's half extents at the wanted depth. Nothing is cached
// here, so a changed field, pose or screen size shows in the next call.
GS_REGISTER_COMPONENT(Camera)

void Camera::describe(Describe<Camera>& d) {
  d.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("rect", &Camera::rect)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("layerCullDistances", &Camera::layerCullDistances);
}

void Camera::onEnabled() { world().system<RenderSystem>().add(*this); }
void Camera::onDisabled() {
  if (auto* rs = world().findSystem<RenderSystem>()) rs->remove(*this);
}

std::vector<Camera*> Camera::allCameras() {
  World* w = World::currentOrNull();
  if (!w) return {};
  RenderSystem* rs = w->findSystem<RenderSystem>();
  if (!rs) return {};
  std::vector<Camera*> out = rs->cameras();
  // Stable, so cameras of equal depth keep the render system's order.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  std::vector<Camera*> all = allCameras();
  // The tag beats the name: a tagged camera at depth 5 is chosen before an untagged "Main Camera"
  // at depth 0. Within each pass the lowest depth wins.
  for (Camera* c : all)
    if (c->gameObject().compareTag("MainCamera")) return c;
  for (Camera* c : all)
    if (c->gameObject().name() == "Main Camera") return c;
  return nullptr;
}

// Rounds to the nearest pixel, at least 1 because aspect() and screenToViewportPoint() divide by
// it: 0.25 of a 1366-pixel screen is 341.5, which gives 342.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(rect[2] * Screen::width() + 0.5f)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(rect[3] * Screen::height() + 0.5f)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
  // The camera's pose without scale: a scaled parent must not squash the view.
  return Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
  // A near plane of zero or a far plane at or before the near one would make the depth mapping
  // divide by zero.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return Mat4::orthographic(-w, w, -h, h, n, f);
  }
  return Mat4::perspective(clamp(fieldOfView, 1e-2f, 179.0f), aspect(), n, f);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Vec3 v = worldToCameraMatrix().transformPoint(world);
  Vec4 clip = projectionMatrix() * Vec4{v.x, v.y, v.z, 1};
  float w = orthographic ? 1.0f : clip.w;
  // A point in the camera's own plane would divide by zero; the result is huge but finite.
  if (std::fabs(w) < 1e-8f) w = 1e-8f;
  // Behind the camera the projection mirrors; the depth sign tells callers.
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, v.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 vp) const {
  return {rect[0] * Screen::width() + vp.x * pixelWidth(), rect[1] * Screen::height() + vp.y * pixelHeight(), vp.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
  return {(s.x - rect[0] * Screen::width()) / pixelWidth(), (s.y - rect[1] * Screen::height()) / pixelHeight(), s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
  // The point on the view ray at depth z in front of the camera.
  float ndcX = vp.x * 2 - 1, ndcY = vp.y * 2 - 1;
  Vec3 local;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    local = {ndcX * w, ndcY * h, vp.z};
  } else {
    // Half the view's height one metre ahead. At 90 degrees t is 1, so with aspect 2 the viewport
    // point (1, 0.5, 10) becomes (20, 0, 10) in camera space.
    float t = std::tan(clamp(fieldOfView, 1e-2f, 179.0f) * kDeg2Rad * 0.5f);
    local = {ndcX * t * aspect() * vp.z, ndcY * t * vp.z, vp.z};
  }
  Mat4 camToWorld = Mat4::trs(transform().position(), transform().rotation(), Vec3::one());
  return camToWorld.transformPoint(local);
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const { return viewportToWorldPoint(screenToViewportPoint(s)); }

Ray Camera::viewportPointToRay(Vec3 vp) const {
  Vec3 nearPoint = viewportToWorldPoint({vp.x, vp.y, nearClipPlane});
  if (orthographic) return {nearPoint, transform().forward().normalized()};
  // A second point one metre deeper on the same view line gives the direction; this also works
  // when the near plane is at zero.
  Vec3 farPoint = viewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1.0f});
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::screenPointToRay(Vec3 s) const { return viewportPointToRay(screenToViewportPoint(s)); }

}  // namespace gs
