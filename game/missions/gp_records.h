// The plain records the gameplay manager groups its scene links in: the
// running HUD, the sniper zoom set, and the pause, game-over and
// mission-complete panels. Each is written in scene data as an object of
// its members ({"TxtCash": "hudCash", "Menu": "hudMenu", ...}); members left
// out stay empty, an unknown member is a load error naming it.
//
// Depends on: core/record_fields.h.
#pragma once

#include "engine/core/record_fields.h"

namespace gs {

class Camera;
class SceneObject;
class Slider;
class SoundPlayer;
class Text;

// The HUD while the mission runs.
struct GP_MainC {
  Ref<Text> TxtCash;
  Ref<Text> TxtMedal;
  Ref<Text> TxtTime;
  Ref<Text> TxtKill;
  Ref<Text> TxtAmmo;
  Ref<SceneObject> Menu;       // the in-game control panel
  Ref<SceneObject> Pause;      // the pause panel
  Ref<SceneObject> Minimap;
  Ref<SceneObject> GlowArmor;  // lit while armour is worn
  Ref<SceneObject> ArmorAds;

  static void describe(DescribeRecord<GP_MainC>& d);
};

// The sniper zoom: the scope overlay and the controls hidden while zoomed.
struct Zoom {
  Ref<SceneObject> Zoomimage;
  Ref<SceneObject> MainMenu;
  Ref<SceneObject> Jump;
  Ref<SceneObject> garnade;
  Ref<SceneObject> Gun;
  Ref<SceneObject> MoveInput;
  Ref<Slider> ZoomSlider;
  Ref<Camera> WeaponCamera;

  static void describe(DescribeRecord<Zoom>& d);
};

struct GP_GameComplete {
  Ref<Text> TxtCash;
  Ref<Text> TxtMedals;
  Ref<Text> Hint;
  Ref<SceneObject> Gamecompleted;  // the mission-complete panel
  Ref<SoundPlayer> LevelWinClip;

  static void describe(DescribeRecord<GP_GameComplete>& d);
};

struct GP_GamePause {
  Ref<Text> hint;
  Ref<SceneObject> Pause;  // the pause panel
  Ref<SoundPlayer> music;  // the mission's music

  static void describe(DescribeRecord<GP_GamePause>& d);
};

struct GP_GameOver {
  Ref<SceneObject> GameOver;  // the game-over panel
  Ref<Text> Hint;

  static void describe(DescribeRecord<GP_GameOver>& d);
};

template <>
struct FieldCodec<GP_MainC> : RecordCodec<GP_MainC> {};
template <>
struct FieldCodec<Zoom> : RecordCodec<Zoom> {};
template <>
struct FieldCodec<GP_GameComplete> : RecordCodec<GP_GameComplete> {};
template <>
struct FieldCodec<GP_GamePause> : RecordCodec<GP_GamePause> {};
template <>
struct FieldCodec<GP_GameOver> : RecordCodec<GP_GameOver> {};

}  // namespace gs
