// The heading strip and the objective pointer.
#include "game/missions/compass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace gs {

// Updates two HUD widgets each frame from the player's pose. CompassY turns the facing direction
// into a yaw, snaps it and looks up its label, while the strip scrolls by the player's own yaw
// angle. CompassController measures the signed ground angle to the objective and turns it into a
// horizontal marker offset. The free functions do the arithmetic and keep no state.
GS_REGISTER_COMPONENT(CompassY)
GS_REGISTER_COMPONENT(CompassController)

int snapHeading(float degrees) {
  // nearbyint rounds an exact half to the even neighbour.
  return 5 * static_cast<int>(std::nearbyint(static_cast<double>(degrees) / 5.0));
}

// Snapping can give both ends of the circle: 358 / 5 = 71.6 rounds to 72, so 360, which must read
// the same as 0.
std::string headingLabel(int snapped) {
  switch (snapped) {
    case 0:
    case 360: return "N";
    case 45: return "NE";
    case 90: return "E";
    case 135: return "SE";
    case 180: return "S";
    case 225: return "SW";
    case 270: return "W";
    case 315: return "NW";
    default: return std::to_string(snapped);
  }
}

float groundHeading(Vec3 direction) {
  // With x as the first argument the angle is 0 along +z and grows towards +x; (-1, 0, 0) gives
  // -90, which becomes 270 below.
  float yaw = std::atan2(direction.x, direction.z) * kRad2Deg;
  if (yaw < 0) yaw += 360.0f;
  // Adding 360 to a tiny negative yaw can round to exactly 360 in float; folding it to 0 keeps the
  // range half open.
  return yaw >= 360.0f ? 0.0f : yaw;
}

float groundAngleTo(Vec3 forward, Vec3 toTarget) {
  Vec3 f{forward.x, 0, forward.z};
  Vec3 d{toTarget.x, 0, toTarget.z};
  double lengths = std::sqrt(static_cast<double>(f.sqrMagnitude()) * static_cast<double>(d.sqrMagnitude()));
  // A target straight overhead leaves no ground direction, and the division below would be by
  // zero.
  if (lengths < 1e-15) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  double c = std::clamp(static_cast<double>(dot(f, d)) / lengths, -1.0, 1.0);
  float a = static_cast<float>(std::acos(c)) * kRad2Deg;
  // Forward +z and a target along +x give a positive y, so right. A target exactly behind has y =
  // 0 and reads -180, the left end of the strip.
  return cross(f, d).y > 0 ? a : -a;
}

// ---------------------------------------------------------------- CompassY

void CompassY::describe(Describe<CompassY>& d) {
  d.field("compassImage", &CompassY::compassImage)
      .field("Player", &CompassY::Player)
      .field("CompassDirection", &CompassY::CompassDirection);
}

void CompassY::onStart() { CompassDirection.reset(gameObject().getComponent<Text>()); }

void CompassY::frameUpdate() {
  Transform* player = Player.get();
  if (!player) return;
  // A yaw of 90 shifts the strip by a quarter of its texture.
  if (RawImage* strip = compassImage.get()) strip->setUvRect(player->localEulerAngles().y / 360.0f, 0, 1, 1);
  if (Text* label = CompassDirection.get()) label->setText(headingLabel(snapHeading(groundHeading(player->forward()))));
}

// ---------------------------------------------------------------- CompassController

void CompassController::describe(Describe<CompassController>& d) {
  d.field("pointer", &CompassController::pointer)
      .field("target", &CompassController::target)
      .field("player", &CompassController::player)
      .field("compassLine", &CompassController::compassLine)
      .field("rect", &CompassController::rect);
}

float CompassController::markerOffset(float stripWidth, float angle) {
  // A strip 1200 wide puts 45 degrees at 300 and 90 or more at 600, its edge; kMarkerLimit takes
  // over for strips wider than 1308.
  return clamp(stripWidth * clamp(angle, -90.0f, 90.0f) / 180.0f, -kMarkerLimit, kMarkerLimit);
}

void CompassController::onStart() {
  if (SceneObject* marker = pointer.get()) rect.reset(marker->getComponent<RectTransform>());
}

void CompassController::frameUpdate() {
  RectTransform* marker = rect.get();
  SceneObject* body = player.get();
  SceneObject* objective = target.get();
  if (!marker || !body || !compassLine) return;
  // Without an objective there is nothing to point at.
  marker->gameObject().setActive(objective != nullptr);
  if (!objective) return;
  float width = compassLine->rectSize().x;
  Vec3 toTarget = objective->transform().position() - body->transform().position();
  float angle = groundAngleTo(body->transform().forward(), toTarget);
  marker->anchoredPosition.x = markerOffset(width, angle);
}

}  // namespace gs
