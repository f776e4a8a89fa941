// The HUD's two compasses.
//   CompassY           the heading strip: a 360-degree strip scrolled with the
//                      player's turn, and a label with the heading snapped to
//                      5 degrees, named at the eight points of the compass
//                      ("N", "NE" ... "NW") and a number in between;
//   CompassController  the objective pointer: a marker slid along the strip
//                      towards the objective, by the angle between the
//                      player's heading and the objective on the ground (a
//                      target above or below reads as straight ahead), at
//                      one end of the strip for anything behind.
//
// Scene data:
//   {"type": "CompassY", "compassImage": "<RawImage>", "Player": "player"}
//     (on the object of the heading label)
//   {"type": "CompassController", "pointer": "marker", "target": "objective",
//    "player": "player", "compassLine": "<RectTransform>"}
//
// Depends on: core, ui (raw image, text, rect transform).
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class RawImage;
class RectTransform;
class Text;

// The heading snapped to a multiple of 5 degrees, an exact half going to the
// even multiple (2.5 -> 0, 7.5 -> 10), in [0, 360].
int snapHeading(float degrees);
// The label of a snapped heading: a compass point or the number.
std::string headingLabel(int snapped);
// The yaw of a direction on the ground, degrees in [0, 360); 0 along +z, 90 along +x.
float groundHeading(Vec3 direction);
// Degrees from the forward direction to the target direction on the ground,
// positive to the right; 0 when either has no length on the ground.
float groundAngleTo(Vec3 forward, Vec3 toTarget);

class CompassY : public Component {
  GS_COMPONENT(CompassY, Component)

 public:
  static void describe(Describe<CompassY>& d);

  Ref<RawImage> compassImage;
  Ref<Transform> Player;
  Ref<Text> CompassDirection;  // taken from this object at start

  void onStart() override;
  void frameUpdate() override;
};

class CompassController : public Component {
  GS_COMPONENT(CompassController, Component)

 public:
  static void describe(Describe<CompassController>& d);
  static constexpr float kMarkerLimit = 654.0f;  // canvas units either side of the strip's centre

  Ref<SceneObject> pointer;
  Ref<SceneObject> target;
  Ref<SceneObject> player;
  Ref<RectTransform> compassLine;
  Ref<RectTransform> rect;  // the marker's rectangle, taken from pointer at start

  // The marker's offset along the strip for a strip of width w.
  static float markerOffset(float stripWidth, float angle);

  void onStart() override;
  void frameUpdate() override;
};

}  // namespace gs
