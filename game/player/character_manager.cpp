// CharacterManager: registration, damage and its effects, death, level end,
// taunt, the health refill and the shot ray.
#include "game/player/character_manager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ai/ai_sound_emitter.h"
#include "game/ai/ai_state_machine.h"
#include "game/ai/game_scene_manager.h"
#include "game/audio/audio_manager.h"
#include "game/missions/gp_flags.h"
#include "game/player/camera_blood_effect.h"
#include "game/player/fps_controller.h"
#include "game/progress/game_controller.h"

namespace gs {

// Holds the player's health and turns changes to it into feedback and game state. onStart finds
// the sibling components and registers the player with the scene registry; after that TakeDamage
// lowers health, updates the bar, overlay and sounds, and leads to DoDeath at zero. Death and
// level completion both freeze movement and reach GameOver after a delay. DoDamage works the other
// way, casting a ray from the camera and passing the hit to the zombie that owns the struck body.
GS_REGISTER_COMPONENT(CharacterManager)

namespace {

// What the health refill costs, in coins.
constexpr int kHealthPackPrice = 500;

// The health number as the HUD shows it: up to 7 significant digits.
std::string healthText(float health) {
  // The format drops trailing zeros, so 100 shows as "100%" and 62.5 as "62.5%". Seven digits with
  // sign, point and exponent fit well inside 32 characters.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g%%", health);
  return buffer;
}

}  // namespace

void CharacterManager::describe(Describe<CharacterManager>& d) {
  d.field("_health", &CharacterManager::_health, Range{0, 100})
      .field("textHealth", &CharacterManager::textHealth)
      .field("HealthSlider", &CharacterManager::HealthSlider)
      .field("BuyHealthText", &CharacterManager::BuyHealthText)
      .field("_meleeTrigger", &CharacterManager::_meleeTrigger)
      .field("_cameraBloodEffect", &CharacterManager::_cameraBloodEffect)
      .field("_sceneCamera", &CharacterManager::_sceneCamera)
      .field("_soundEmitter", &CharacterManager::_soundEmitter)
      .field("_tauntRadius", &CharacterManager::_tauntRadius, Range::atLeast(0))
      .field("_damageSounds", &CharacterManager::_damageSounds)
      .field("_painSounds", &CharacterManager::_painSounds)
      .field("_tauntSounds", &CharacterManager::_tauntSounds)
      .field("_hearBeatSound", &CharacterManager::_hearBeatSound)
      .field("_nextPainSoundTime", &CharacterManager::_nextPainSoundTime)
      .field("_painSoundOffset", &CharacterManager::_painSoundOffset, Range::atLeast(0))
      .field("_nextTauntTime", &CharacterManager::_nextTauntTime)
      .op("DoDeath", &CharacterManager::DoDeath)
      .op("DoLevelComplete", &CharacterManager::DoLevelComplete)
      .op("GameOver", &CharacterManager::GameOver)
      .op("DoTaunt", &CharacterManager::DoTaunt)
      .op("FillHealthCoins", &CharacterManager::FillHealthCoins);
}

void CharacterManager::onStart() {
  // These siblings may be absent, so later code tests each reference before using it.
  _collider.reset(gameObject().getComponent<Collider>());
  _fpsController.reset(gameObject().getComponent<FPSController>());
  _characterController.reset(gameObject().getComponent<CharacterController>());
  _gameSceneManager.reset(GameSceneManager::instance());
  _aiBodyPartLayer = world().settings().layerNamed("AI Body Part");

  if (GameSceneManager* registry = _gameSceneManager.get()) {
    if (!_collider) {
      log("CharacterManager: the player has no collider; zombies cannot find it");
      return;
    }
    auto info = std::make_shared<PlayerInfo>();
    info->collider = _collider;
    info->characterManager.reset(this);
    info->camera = _sceneCamera;
    info->meleeTrigger = _meleeTrigger;
    // The collider's id is the key of the record, which is why a player without a collider cannot
    // be registered.
    registry->RegisterPlayerInfo(_collider->id(), std::move(info));
  }
}

void CharacterManager::physicsStep() {
  // The number is rewritten on every physics step, so a method that changes health need not touch
  // the text. The bar has no such refresh and is set where health changes.
  if (Text* text = textHealth.get()) text->setText(healthText(_health));
}

void CharacterManager::TakeDamage(float amount, bool doDamage, bool doPain) {
  // The amount is a rate: 50 a second over a step of 0.02 takes off 1 point. Clamping at 0 keeps
  // the bar and the overlay formula in range.
  _health = std::max(_health - Time::deltaTime() * amount, 0.0f);
  if (Slider* slider = HealthSlider.get()) slider->setValue(_health);

  // Slowed to a stop; the controller lets the player recover over a second.
  if (FPSController* fps = _fpsController.get()) fps->dragMultiplier(0.0f);

  // Every hit flashes the overlay 0.3 above a floor that grows from 0 at
  // full health to 0.5 at none.
  if (CameraBloodEffect* blood = _cameraBloodEffect.get()) {
    float floor = (1.0f - _health / 100.0f) * 0.5f;
    // At health 40 the floor is 0.3 and the flash 0.6; at 0 they are 0.5 and 0.8. The overlay's
    // own fade then brings the flash down to the floor.
    blood->bloodAmount(std::min(floor + 0.3f, 1.0f));
    blood->minBloodAmount(floor);
  }

  if (AudioManager* audio = AudioManager::instance()) {
    Vec3 position = transform().position();
    if (doDamage && _damageSounds) {
      audio->PlayOneShotSound(_damageSounds->audioGroup(), _damageSounds->Item(0), position,
                              _damageSounds->volume(), _damageSounds->spatialBlend(), _damageSounds->priority(), 0.0f);
    }
    // A blow can call this on many steps in a row, so a cry starts only once the time set by the
    // last one has passed.
    if (doPain && _painSounds && Time::time() > _nextPainSoundTime) {
      if (AudioClipPtr pain = _painSounds->Item(0)) {
        // Counted from the hit, not from the delayed start. With a clip of 1.2 seconds and an
        // offset of 0.35, the cry ends at 1.55; a hit just after 1.2 is delayed equally, so its
        // cry follows without overlap.
        _nextPainSoundTime = Time::time() + pain->length();
        startRoutine(audio->PlayOneShotSoundDelayed(_painSounds->audioGroup(), pain, position, _painSounds->volume(),
                                                    _painSounds->spatialBlend(), _painSoundOffset,
                                                    _painSounds->priority()));
      }
    }
    // The heartbeat goes out on the pain track with the damage sound's
    // settings, on every hit while health is low.
    if (_hearBeatSound && _painSounds && _damageSounds) {
      AudioClipPtr beat;
      // The lower limit is tested first, because a health of 10 is also below 30. From 15 up to
      // just under 30 the other bank plays, and from 30 upward beat stays null and nothing does.
      if (_health < 15.0f)
        beat = _hearBeatSound->Item(1);
      else if (_health < 30.0f)
        beat = _hearBeatSound->Item(0);
      if (beat)
        audio->PlayOneShotSound(_painSounds->audioGroup(), beat, position, _damageSounds->volume(),
                                _damageSounds->spatialBlend(), _damageSounds->priority(), 0.0f);
    }
  }

  // Tested last, so that the killing blow still updates the bar, overlay and sounds.
  if (_health <= 0.0f) DoDeath();
}

// Movement stops at once, but the game runs on for 3 seconds before GameOver. The playerDied flag
// is what tells this ending from DoLevelComplete, which takes the same route without setting it.
void CharacterManager::DoDeath() {
  if (FPSController* fps = _fpsController.get()) fps->freezeMovement(true);
  GP_manager::playerDied = true;
  invoke("GameOver", 3.0f);
}

void CharacterManager::DoLevelComplete() {
  if (FPSController* fps = _fpsController.get()) fps->freezeMovement(true);
  invoke("GameOver", 4.0f);
}

// Game time stands still from here, while waits counted in real seconds go on.
void CharacterManager::GameOver() { Time::setTimeScale(0.0f); }

void CharacterManager::DoTaunt() {
  AudioManager* audio = AudioManager::instance();
  // A taunt asked for before the last one has ended is dropped, not queued.
  if (!_tauntSounds || Time::time() < _nextTauntTime || !audio) return;
  AudioClipPtr taunt = _tauntSounds->Item(0);
  audio->PlayOneShotSound(_tauntSounds->audioGroup(), taunt, transform().position(), _tauntSounds->volume(),
                          _tauntSounds->spatialBlend(), _tauntSounds->priority(), 0.0f);
  // Zombies within the taunt radius hear the player.
  if (AISoundEmitter* emitter = _soundEmitter.get()) emitter->SetRadius(_tauntRadius, false);
  // A 2 second clip started at time 10 blocks taunts until 12. A null clip adds nothing, so the
  // next call may try again at once.
  _nextTauntTime = Time::time() + (taunt ? taunt->length() : 0.0f);
}

bool CharacterManager::RestoreHealth() {
  // Refuses at zero health, so a pickup cannot undo a death whose GameOver is already queued.
  if (_health <= 0.0f) return false;
  _health = 100.0f;
  if (Slider* slider = HealthSlider.get()) slider->setValue(_health);
  // Only the floor is cleared; blood still on the screen is left to the overlay's fade.
  if (CameraBloodEffect* blood = _cameraBloodEffect.get()) blood->minBloodAmount(0.0f);
  return true;
}

void CharacterManager::FillHealthCoins() {
  GameController* controller = GameController::instance.get();
  if (!controller) return;
  // Exactly 500 coins is enough and leaves 0; 499 is refused with nothing changed.
  if (controller->coinMoney < kHealthPackPrice) {
    log("Not have MOney");
    if (Text* text = BuyHealthText.get()) text->setText("You Do Not Have Enough Money To Buy Pack");
    return;
  }
  // The pack is paid for, and the new balance kept at once.
  controller->coinMoney -= kHealthPackPrice;
  controller->Save();
  if (Text* text = BuyHealthText.get()) text->setText("You Purchased Health Pack Successfully");
  _health = 100.0f;
  log(" have MOney");
}

void CharacterManager::DoDamage(int force, int damage, int hitDirection) {
  Camera* camera = _sceneCamera.get();
  GameSceneManager* registry = _gameSceneManager.get();
  // The layer starts at -1, and a negative index must not reach the shift in the ray cast below.
  if (!camera || !registry || _aiBodyPartLayer < 0) return;

  // The screen centre in whole pixels, as the crosshair sits.
  Ray ray = camera->screenPointToRay(Vec3{static_cast<float>(Screen::width() / 2),
                                          static_cast<float>(Screen::height() / 2), 0.0f});
  RaycastHit hit;
  // The shift makes a mask with a single bit set, so layer 9 gives 512 and the ray tests that
  // layer alone, up to a distance of 1000.
  if (!Physics::raycast(ray, hit, 1000.0f, 1 << _aiBodyPartLayer)) return;
  Rigidbody* bodyPart = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
  if (!bodyPart) return;
  // The registry finds the zombie by the id of the struck rigid body, so a hit on a registered
  // body part leads to its owner. The force is applied along the ray, away from the camera.
  if (AIStateMachine* zombie = registry->GetAIStateMachine(bodyPart->id()))
    zombie->TakeDamage(hit.point, ray.direction * static_cast<float>(force), damage, bodyPart, 0);
}

}  // namespace gs
