// TimeBomb: defused by looking at it from close by.
#include "game/missions/time_bomb.h"

#include <cmath>
#include <cstdio>

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/services/minimap.h"
#include "engine/sound/sound_player.h"
#include "game/missions/gp_flags.h"
#include "game/progress/player_pref.h"

namespace gs {

// Runs a bomb's clock and its defusing from frameUpdate, which tests the camera's distance first
// and then casts a ray along its view. Hitting this bomb starts a tween on defusetime; the tween
// calls UpdateDefusingBomb as it runs and EndDefusingBomb when it completes. IsStartDufusingBomp
// marks a defuse in progress and IsDifuseBump a finished one, which ends the per-frame work. The
// closing effects follow through delayed calls to RemoveIcon and EndBomb.
GS_REGISTER_COMPONENT(TimeBomb)

void TimeBomb::describe(Describe<TimeBomb>& d) {
  // The ops carry the same names that invoke and the tween use as strings, so a rename has to be
  // made in both places. The range of defusetime, 1 to 6, fits the tween's end value and the
  // longest bar.
  d.field("TxtTimeBump", &TimeBomb::TxtTimeBump)
      .field("Bar", &TimeBomb::Bar)
      .field("TxtDiffuse", &TimeBomb::TxtDiffuse)
      .field("SparkEffect", &TimeBomb::SparkEffect)
      .field("RemainingTime", &TimeBomb::RemainingTime, Range::atLeast(0))
      .field("AsBombDifuse", &TimeBomb::AsBombDifuse)
      .field("aSource", &TimeBomb::aSource)
      .field("defusetime", &TimeBomb::defusetime, Range{1, 6})
      .field("MMIcon", &TimeBomb::MMIcon)
      .op("StartDefusingBomb", &TimeBomb::StartDefusingBomb)
      .op("UpdateDefusingBomb", &TimeBomb::UpdateDefusingBomb)
      .op("EndDefusingBomb", &TimeBomb::EndDefusingBomb)
      .op("EndBomb", &TimeBomb::EndBomb)
      .op("SetRemainingTime", &TimeBomb::SetRemainingTime)
      .op("RemoveIcon", &TimeBomb::RemoveIcon);
}

std::string bombClockText(float left) {
  // Written as a negated test so that NaN gives 00:00 too, as zero and negative times do.
  // Fractions are dropped: 125.7 s gives 02:05.
  if (!(left > 0)) return "00:00";
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(std::floor(left / 60.0f)),
                static_cast<int>(std::fmod(left, 60.0f)));
  return text;
}

const char* defuseBarText(int t) {
  static const char* const kBars[] = {"", "-", "--", "---", "----", "-----", "------"};
  // Null outside 0 to 6 tells UpdateDefusingBomb to leave the bar as it is.
  return t >= 0 && t <= 6 ? kBars[t] : nullptr;
}

void TimeBomb::onStart() {
  timer = 0;
  if (SceneObject* weaponCamera = world().find("Weapon Camera")) {
    mainCamera.reset(weaponCamera->getComponent<Camera>());
    Target.reset(&weaponCamera->transform());
  }
  // Until this call runs, the clock counts from the RemainingTime of the scene data. The timer is
  // not reset by it, so the short wait counts as time used.
  invoke("SetRemainingTime", 0.05f);
}

void TimeBomb::SetRemainingTime() { RemainingTime = static_cast<float>(PlayerPref::DefuseBombTime) * 60.0f; }

void TimeBomb::StartDefusingBomb() { IsStartDufusingBomp = true; }

// Climbs from the object hit through its parents, so a hit on a child part counts as this bomb,
// while another bomb with the same tag does not. A null hit gives false.
bool TimeBomb::isThisBomb(const SceneObject* hit) const {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &gameObject()) return true;
  return false;
}

void TimeBomb::stopDefusing() {
  if (!IsStartDufusingBomp) return;
  // defusetime keeps the last value the tween gave it, and the next tween starts from there; that
  // is how progress survives a pause.
  Tweens::stop(gameObject());
  IsStartDufusingBomp = false;
}

void TimeBomb::frameUpdate() {
  if (IsDifuseBump) return;
  timer += world().time().deltaTime;
  temp = RemainingTime - timer;
  if (temp > 0) {
    minutes = std::floor(temp / 60.0f);
    seconds = std::fmod(temp, 60.0f);
  }
  if (TextMesh* clock = TxtTimeBump.get()) clock->text = bombClockText(temp);

  Camera* camera = mainCamera.get();
  Transform* eye = Target.get();
  // Without the weapon camera the clock still runs, but looking cannot start a defuse.
  if (!camera || !eye) return;
  playerDistance = distance(eye->position(), transform().position());
  // Out of reach stops the defuse whatever the player looks at.
  if (playerDistance >= kReach) {
    stopDefusing();
    return;
  }
  RaycastHit hit;
  const Transform& view = camera->transform();
  // The player's own body and the zombies' sensing volumes are not looked at.
  int mask = Physics::kDefaultRaycastLayers;
  // A negative index means there is no such layer; it must not reach the shift.
  if (int own = world().settings().layerNamed("Player"); own >= 0) mask &= ~(1 << own);
  if (!Physics::raycast(view.position(), view.forward(), hit, kSight, mask, Physics::Q::Ignore)) return;
  SceneObject* seen = hit.gameObject();
  if (seen && seen->compareTag("timeBomb") && isThisBomb(seen)) {
    // The tween is already running; starting another each frame would keep restarting the defuse.
    if (IsStartDufusingBomp) return;
    IsStartDufusingBomp = true;
    // The duration follows the progress left, so the pace is the same after a pause: from 6 down
    // to 1 takes 3 s, and resumed at 4 it takes 2 s.
    Tweens::value(gameObject(), defusetime, 1.0f, defusetime * 0.5f,
                  {.ease = Ease::Linear, .onUpdate = "UpdateDefusingBomb", .onComplete = "EndDefusingBomb"});
  } else {
    stopDefusing();
  }
}

void TimeBomb::UpdateDefusingBomb(float t) {
  defusetime = t;
  // The cast drops the fraction, so 4.8 shows four dashes.
  if (const char* bar = defuseBarText(static_cast<int>(t)); bar && Bar) Bar->text = bar;
}

void TimeBomb::EndDefusingBomb() {
  ++PlayerPref::ExtraTask_achivement;
  SceneObject* gpObject = world().find("GP_Manager");
  if (gpObject && gpObject->getComponent<GP_manager>() && AsBombDifuse) AsBombDifuse->play();
  if (SoundPlayer* own = gameObject().getComponent<SoundPlayer>()) own->setEnabled(false);
  // From here frameUpdate returns at once, which keeps the clock from overwriting the STOP set
  // below.
  IsDifuseBump = true;
  IsStartDufusingBomp = false;
  if (TextMesh* clock = TxtTimeBump.get()) clock->text = "STOP";
  if (TextMesh* bar = Bar.get()) bar->text = "";
  if (SceneObject* sparks = SparkEffect.get()) sparks->setActive(true);
  if (PlayerPref::is_apply_chang && MMIcon) {
    // Hidden at once, but removed a second later by RemoveIcon, before EndBomb runs at two
    // seconds.
    MMIcon->Hide();
    invoke("RemoveIcon", 1.0f);
  }
  invoke("EndBomb", 2.0f);
}

void TimeBomb::RemoveIcon() {
  if (MinimapItem* icon = MMIcon.get()) {
    // The item is removed first, while its object still exists; the object is destroyed after
    // that.
    icon->Remove();
    world().destroy(&icon->gameObject());
  }
}

void TimeBomb::EndBomb() {
  if (SceneObject* defused = TxtDiffuse.get()) defused->setActive(true);
  if (SceneObject* sparks = SparkEffect.get()) sparks->setActive(false);
  if (TextMesh* clock = TxtTimeBump.get()) clock->text = "";
}

}  // namespace gs
