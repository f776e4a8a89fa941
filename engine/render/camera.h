// Cameras: what part of the world is drawn where on the screen.
//
// A camera looks down its object's +z with y up. Several cameras draw in
// order of `depth` (lower first): the main camera, then the weapon camera
// that clears only depth and draws the hands' layer 8, then a scope camera.
// Viewport coordinates run from (0, 0) at the lower left of the camera's
// rectangle to (1, 1) at the upper right; screen coordinates are pixels
// (engine/render/screen.h).
//
// Scene data:
//   {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1,
//    "farClipPlane": 300, "depth": 0, "cullingMask": ["Default", "Player"],
//    "clearFlags": 1, "backgroundColor": [0.02, 0.03, 0.05], "rect": [0, 0, 1, 1],
//    "layerCullDistances": [0, 0, 0, 0, 0, 0, 0, 0, 0, 40]}
// clearFlags: 0 skybox (the fog colour with a faint gradient), 1 solid colour,
// 2 depth only, 3 nothing.
// The camera draws nothing beyond its far clip, nor beyond the distance where
// the scene's fog hides everything; layerCullDistances, by layer number, draw
// a layer's renderers only up to a shorter distance (0 or missing: the
// camera's). The fog closes fully at each of those distances, so what stops
// being drawn has already faded into it.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/field_codec.h"
#include "engine/render/ray.h"

namespace gs {

enum class CameraClear { Skybox = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

class Camera final : public Component {
  GS_COMPONENT(Camera, Component)

 public:
  static void describe(Describe<Camera>& d);

  float fieldOfView = 60.0f;     // vertical, degrees [1, 179]
  float nearClipPlane = 0.3f;    // metres, > 0
  float farClipPlane = 1000.0f;  // metres, > near
  float depth = 0.0f;            // draw order, lower first
  LayerMask cullingMask{-1};     // layers this camera draws
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.02f, 0.025f, 0.04f, 1.0f};
  // Normalised viewport rectangle on the screen: x, y, width, height.
  std::array<float, 4> rect{0, 0, 1, 1};
  std::vector<float> layerCullDistances;  // metres by layer number, >= 0; 0 the camera's distance
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half height in metres

  // The camera tagged "MainCamera" (or on an object named "Main Camera"),
  // enabled and active; null when there is none.
  static Camera* main();
  static std::vector<Camera*> allCameras();  // enabled, by depth

  // Pixel size of the viewport on the current screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // The ray from the camera through a screen pixel (x, y; z ignored). For a
  // perspective camera it starts on the near plane.
  Ray screenPointToRay(Vec3 screenPoint) const;
  Ray viewportPointToRay(Vec3 viewportPoint) const;
  // x, y in viewport units; z the distance in front of the camera in metres
  // (negative behind it).
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  // A viewport point (z metres in front of the camera) in the world.
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 screenToViewportPoint(Vec3 screen) const;
  Vec3 viewportToScreenPoint(Vec3 viewport) const;

  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace gs
