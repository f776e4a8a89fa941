// TimeBomb: a bomb the player defuses by looking at it from closer than
// 6 m. Its clock counts down from DefuseBombTime minutes (PlayerPref) to
// 00:00 and stays there; running out has no other effect. Looking at this
// bomb within reach runs the defuse (a bar of six dashes shrinking to one,
// half a second a dash); looking at something else, or stepping out of
// reach, pauses it, and it resumes where it stopped. Defused, the bomb
// counts an extra task, plays its sound, shows sparks and "STOP", and 2 s
// later its defused text.
//
// Scene data:
//   {"type": "TimeBomb", "TxtTimeBump": "bombClock", "Bar": "bombBar",
//    "TxtDiffuse": "bombDefused", "SparkEffect": "bombSparks",
//    "AsBombDifuse": "bombDefusedSound", "MMIcon": "bombIcon"}
//
// Depends on: core (tweens), physics (ray casts), render (camera, 3-D text),
// sound, services/minimap.h, progress/player_pref.h.
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class Camera;
class MinimapItem;
class SoundPlayer;
class TextMesh;

class TimeBomb : public Component {
  GS_COMPONENT(TimeBomb, Component)

 public:
  static void describe(Describe<TimeBomb>& d);
  static constexpr float kReach = 6.0f;    // metres from the camera within which it can be defused
  static constexpr float kSight = 5.0f;    // metres the look ray reaches

  Ref<TextMesh> TxtTimeBump;
  Ref<TextMesh> Bar;
  Ref<SceneObject> TxtDiffuse;
  Ref<SceneObject> SparkEffect;
  float RemainingTime = 5.0f;  // seconds [>= 0]
  float minutes = 0, seconds = 0, timer = 0, temp = 0;
  Ref<SoundPlayer> AsBombDifuse;
  Ref<SoundPlayer> aSource;  // the bomb's own ticking
  bool IsDifuseBump = false;
  bool IsStartDufusingBomp = false;
  Ref<Camera> mainCamera;
  Ref<Transform> Target;
  float defusetime = 6.0f;  // defuse progress, counting down to 1
  float playerDistance = 0;
  float vl = 0;
  Ref<MinimapItem> MMIcon;

  void StartDefusingBomb();
  void UpdateDefusingBomb(float t);
  void EndDefusingBomb();
  void EndBomb();
  void SetRemainingTime();
  void RemoveIcon();

  void onStart() override;
  void frameUpdate() override;

 private:
  // Whether `hit` is this bomb or a part of it.
  bool isThisBomb(const SceneObject* hit) const;
  void stopDefusing();
};

// The bomb clock: "mm:ss" of the time left, 00:00 once it has run out.
std::string bombClockText(float left);
// The defuse bar for the progress value: one dash per whole unit, 0 to 6.
const char* defuseBarText(int t);

}  // namespace gs
