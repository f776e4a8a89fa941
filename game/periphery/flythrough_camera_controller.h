// FlythroughCameraController: an introductory camera flight. A short while
// after the scene starts, the flight camera slides along its path over ten
// seconds, looking at the matching point of a second path; then the player
// camera's far clip distance is set and the flight camera removed.
//
// Scene data:
//   {"type": "FlythroughCameraController", "movePath": ["<object>", ...],
//    "lookPath": ["<object>", ...], "lookTarget": "<object>", "FlayingCamera": "<object>",
//    "staytimeflycamera": 0.7, "cameraFarplan": 500}
//   (on the flight camera's object; the player camera is the one on "Main Camera")
//
// Depends on engine/core (tweens), engine/render (camera), engine/services (UI animation).
#pragma once

#include <vector>

#include "engine/core/description.h"
#include "engine/core/math.h"

namespace gs {

class Camera;

class FlythroughCameraController : public Component {
  GS_COMPONENT(FlythroughCameraController, Component)

 public:
  static void describe(Describe<FlythroughCameraController>& d);

  static constexpr float kFlightSeconds = 10.0f;
  static constexpr float kFlightFarClip = 500.0f;  // metres, while flying

  std::vector<Ref<SceneObject>> movePath;
  std::vector<Ref<SceneObject>> lookPath;
  Ref<SceneObject> lookTarget;
  float percentage = 0;       // along the paths [Limit: 0..1]
  float redPosition = 0.16f;  // not used by the flight
  float bluePosition = 0.53f;
  float greenPosition = 1.0f;
  Ref<SceneObject> FlayingCamera;
  Ref<Camera> playerCamera;
  float staytimeflycamera = 0.7f;  // seconds before the flight
  int cameraFarplan = 500;         // metres, after the flight

  void moveCAmera();
  void SlideTo(float position);
  void SlidePercentage(float p);
  void StartAnimation();
  void CompleteAniamtion();

  void onCreated() override;
  void onStart() override;
  void drawInterface() override;

 private:
  LayerMask playerLayers_{-1};  // what the player's camera draws after the flight
  bool flying_ = false;
};

// The positions of a path's points (points that are gone are left out).
std::vector<Vec3> pathPoints(const std::vector<Ref<SceneObject>>& points);

}  // namespace gs
