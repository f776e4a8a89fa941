// The plain records the gameplay manager groups its scene links in: the
// running HUD, the sniper zoom set, and the pause, game-over and
// mission-complete panels. Each is written in scene data as an object of
// its members ({"TxtCash": "hudCash", "Menu": "hudMenu", ...}); members left
// out stay empty, an unknown member is a load error naming it.
//
// Depends on: core/field_codec.h, core/object.h.
#pragma once

#include "engine/core/field_codec.h"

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
};

struct GP_GameComplete {
  Ref<Text> TxtCash;
  Ref<Text> TxtMedals;
  Ref<Text> Hint;
  Ref<SceneObject> Gamecompleted;  // the mission-complete panel
  Ref<SoundPlayer> LevelWinClip;
};

struct GP_GamePause {
  Ref<Text> hint;
  Ref<SceneObject> Pause;  // the pause panel
  Ref<SoundPlayer> music;  // the mission's music
};

struct GP_GameOver {
  Ref<SceneObject> GameOver;  // the game-over panel
  Ref<Text> Hint;
};

template <>
struct FieldCodec<GP_MainC> {
  static std::string decode(const Json& j, GP_MainC& v, LoadContext& ctx);
  static Json encode(const GP_MainC& v);
};
template <>
struct FieldCodec<Zoom> {
  static std::string decode(const Json& j, Zoom& v, LoadContext& ctx);
  static Json encode(const Zoom& v);
};
template <>
struct FieldCodec<GP_GameComplete> {
  static std::string decode(const Json& j, GP_GameComplete& v, LoadContext& ctx);
  static Json encode(const GP_GameComplete& v);
};
template <>
struct FieldCodec<GP_GamePause> {
  static std::string decode(const Json& j, GP_GamePause& v, LoadContext& ctx);
  static Json encode(const GP_GamePause& v);
};
template <>
struct FieldCodec<GP_GameOver> {
  static std::string decode(const Json& j, GP_GameOver& v, LoadContext& ctx);
  static Json encode(const GP_GameOver& v);
};

}  // namespace gs
