// The sniper scope and the weapon-draw sound:
//   SniperZoom   on the scope overlay: shown, it resets the zoom slider to 45
//                and shows its scope object; every physics step the scope
//                camera's field of view follows the slider (degrees);
//   SelectWeapon plays its sound at the start of every cycle of a
//                weapon-draw animation state.
//
// Scene data:
//   {"type": "SniperZoom", "_Zoom": "<Slider>", "zom": "scopeRing", "camSniper": "<Camera>"}
//   {"type": "SelectWeapon", "sound": "<SoundPlayer>", "AnimationName": "BaseLayer.Get"}
//
// Depends on: core, anim/animator.h, render/camera.h, ui/slider.h,
// sound/sound_player.h.
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class Animator;
class Camera;
class Slider;
class SoundPlayer;

class SniperZoom : public Component {
  GS_COMPONENT(SniperZoom, Component)

 public:
  static void describe(Describe<SniperZoom>& d);
  static constexpr float kStartZoom = 45.0f;  // degrees of field of view when the scope is shown

  Ref<Slider> _Zoom;
  Ref<SceneObject> zom;  // shown with the scope
  Ref<Camera> camSniper;

  void onEnabled() override;
  void physicsStep() override;
  void onDisabled() override;
};

class SelectWeapon : public Component {
  GS_COMPONENT(SelectWeapon, Component)

 public:
  static void describe(Describe<SelectWeapon>& d);

  Ref<Animator> plAnimator;  // taken from this object at start when empty
  Ref<SoundPlayer> sound;
  std::string AnimationName;
  int iterator = 0;

  void onStart() override;
  void physicsStep() override;
};

}  // namespace gs
