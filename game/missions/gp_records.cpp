// Scene data of the gameplay manager's records. Each record names its
// members once (forEachMember), for reading and for diagnostics alike.
#include "game/missions/gp_records.h"

#include "engine/render/camera.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/weapons/record_codec.h"

namespace gs {

namespace {

template <class Visit>
void forEachMember(GP_MainC& r, Visit&& v) {
  v("TxtCash", r.TxtCash); v("TxtMedal", r.TxtMedal); v("TxtTime", r.TxtTime); v("TxtKill", r.TxtKill);
  v("TxtAmmo", r.TxtAmmo); v("Menu", r.Menu); v("Pause", r.Pause); v("Minimap", r.Minimap);
  v("GlowArmor", r.GlowArmor); v("ArmorAds", r.ArmorAds);
}

template <class Visit>
void forEachMember(Zoom& r, Visit&& v) {
  v("Zoomimage", r.Zoomimage); v("MainMenu", r.MainMenu); v("Jump", r.Jump); v("garnade", r.garnade);
  v("Gun", r.Gun); v("MoveInput", r.MoveInput); v("ZoomSlider", r.ZoomSlider); v("WeaponCamera", r.WeaponCamera);
}

template <class Visit>
void forEachMember(GP_GameComplete& r, Visit&& v) {
  v("TxtCash", r.TxtCash); v("TxtMedals", r.TxtMedals); v("Hint", r.Hint);
  v("Gamecompleted", r.Gamecompleted); v("LevelWinClip", r.LevelWinClip);
}

template <class Visit>
void forEachMember(GP_GamePause& r, Visit&& v) {
  v("hint", r.hint); v("Pause", r.Pause); v("music", r.music);
}

template <class Visit>
void forEachMember(GP_GameOver& r, Visit&& v) {
  v("GameOver", r.GameOver); v("Hint", r.Hint);
}

template <class R>
std::string decodeRecord(const Json& j, R& out, LoadContext& ctx, const char* recordName) {
  RecordReader reader(j, ctx, recordName);
  R read;
  forEachMember(read, [&](const char* name, auto& member) { reader.member(name, member); });
  std::string err = reader.finish();
  if (err.empty()) out = read;
  return err;
}

template <class R>
Json encodeRecord(const R& r) {
  Json j = Json::object();
  R copy = r;
  forEachMember(copy, [&](const char* name, auto& member) {
    j[name] = FieldCodec<std::decay_t<decltype(member)>>::encode(member);
  });
  return j;
}

}  // namespace

std::string FieldCodec<GP_MainC>::decode(const Json& j, GP_MainC& v, LoadContext& ctx) {
  return decodeRecord(j, v, ctx, "HUD record");
}
Json FieldCodec<GP_MainC>::encode(const GP_MainC& v) { return encodeRecord(v); }

std::string FieldCodec<Zoom>::decode(const Json& j, Zoom& v, LoadContext& ctx) {
  return decodeRecord(j, v, ctx, "zoom record");
}
Json FieldCodec<Zoom>::encode(const Zoom& v) { return encodeRecord(v); }

std::string FieldCodec<GP_GameComplete>::decode(const Json& j, GP_GameComplete& v, LoadContext& ctx) {
  return decodeRecord(j, v, ctx, "mission-complete record");
}
Json FieldCodec<GP_GameComplete>::encode(const GP_GameComplete& v) { return encodeRecord(v); }

std::string FieldCodec<GP_GamePause>::decode(const Json& j, GP_GamePause& v, LoadContext& ctx) {
  return decodeRecord(j, v, ctx, "pause record");
}
Json FieldCodec<GP_GamePause>::encode(const GP_GamePause& v) { return encodeRecord(v); }

std::string FieldCodec<GP_GameOver>::decode(const Json& j, GP_GameOver& v, LoadContext& ctx) {
  return decodeRecord(j, v, ctx, "game-over record");
}
Json FieldCodec<GP_GameOver>::encode(const GP_GameOver& v) { return encodeRecord(v); }

}  // namespace gs
