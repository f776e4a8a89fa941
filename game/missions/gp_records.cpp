// Scene data of the gameplay manager's records. Each record names its
// members once (describe), for reading and for diagnostics alike.
#include "game/missions/gp_records.h"

#include "engine/render/camera.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace gs {

void GP_MainC::describe(DescribeRecord<GP_MainC>& d) {
  d.called("a HUD record")
      .field("TxtCash", &GP_MainC::TxtCash)
      .field("TxtMedal", &GP_MainC::TxtMedal)
      .field("TxtTime", &GP_MainC::TxtTime)
      .field("TxtKill", &GP_MainC::TxtKill)
      .field("TxtAmmo", &GP_MainC::TxtAmmo)
      .field("Menu", &GP_MainC::Menu)
      .field("Pause", &GP_MainC::Pause)
      .field("Minimap", &GP_MainC::Minimap)
      .field("GlowArmor", &GP_MainC::GlowArmor)
      .field("ArmorAds", &GP_MainC::ArmorAds);
}

void Zoom::describe(DescribeRecord<Zoom>& d) {
  d.called("a zoom record")
      .field("Zoomimage", &Zoom::Zoomimage)
      .field("MainMenu", &Zoom::MainMenu)
      .field("Jump", &Zoom::Jump)
      .field("garnade", &Zoom::garnade)
      .field("Gun", &Zoom::Gun)
      .field("MoveInput", &Zoom::MoveInput)
      .field("ZoomSlider", &Zoom::ZoomSlider)
      .field("WeaponCamera", &Zoom::WeaponCamera);
}

void GP_GameComplete::describe(DescribeRecord<GP_GameComplete>& d) {
  d.called("a mission-complete record")
      .field("TxtCash", &GP_GameComplete::TxtCash)
      .field("TxtMedals", &GP_GameComplete::TxtMedals)
      .field("Hint", &GP_GameComplete::Hint)
      .field("Gamecompleted", &GP_GameComplete::Gamecompleted)
      .field("LevelWinClip", &GP_GameComplete::LevelWinClip);
}

void GP_GamePause::describe(DescribeRecord<GP_GamePause>& d) {
  d.called("a pause record")
      .field("hint", &GP_GamePause::hint)
      .field("Pause", &GP_GamePause::Pause)
      .field("music", &GP_GamePause::music);
}

void GP_GameOver::describe(DescribeRecord<GP_GameOver>& d) {
  d.called("a game-over record")
      .field("GameOver", &GP_GameOver::GameOver)
      .field("Hint", &GP_GameOver::Hint);
}

std::string FieldCodec<GP_MainC>::decode(const Json& j, GP_MainC& v, LoadContext& ctx) {
  return RecordCodec<GP_MainC>::decode(j, v, ctx);
}
Json FieldCodec<GP_MainC>::encode(const GP_MainC& v) { return RecordCodec<GP_MainC>::encode(v); }

std::string FieldCodec<Zoom>::decode(const Json& j, Zoom& v, LoadContext& ctx) {
  return RecordCodec<Zoom>::decode(j, v, ctx);
}
Json FieldCodec<Zoom>::encode(const Zoom& v) { return RecordCodec<Zoom>::encode(v); }

std::string FieldCodec<GP_GameComplete>::decode(const Json& j, GP_GameComplete& v, LoadContext& ctx) {
  return RecordCodec<GP_GameComplete>::decode(j, v, ctx);
}
Json FieldCodec<GP_GameComplete>::encode(const GP_GameComplete& v) { return RecordCodec<GP_GameComplete>::encode(v); }

std::string FieldCodec<GP_GamePause>::decode(const Json& j, GP_GamePause& v, LoadContext& ctx) {
  return RecordCodec<GP_GamePause>::decode(j, v, ctx);
}
Json FieldCodec<GP_GamePause>::encode(const GP_GamePause& v) { return RecordCodec<GP_GamePause>::encode(v); }

std::string FieldCodec<GP_GameOver>::decode(const Json& j, GP_GameOver& v, LoadContext& ctx) {
  return RecordCodec<GP_GameOver>::decode(j, v, ctx);
}
Json FieldCodec<GP_GameOver>::encode(const GP_GameOver& v) { return RecordCodec<GP_GameOver>::encode(v); }

}  // namespace gs
