// CharacterManager: the player's health and the player's entry in the scene
// registry. Zombie blows arrive through TakeDamage (damage per second, once
// per physics step while a blow lasts); it drives the blood overlay, the
// damage, pain and heartbeat sounds and the health HUD, freezes the player
// and ends the mission on death or completion, sells a health refill for
// coins, lets the player taunt (a sound zombies hear), and casts the shot
// ray with which guns hit zombies (DoDamage: from the screen centre onto the
// "AI Body Part" layer).
//
// 100 is full health; health never goes below 0 and the player is alive
// while it is above 0.
//
// Depends on: core, physics (colliders, ray cast), render (camera, screen),
// ui (text, slider), game/ai (registry, player record, zombie damage entry,
// sound emitter), game/audio, game/missions/gp_flags.h, game/progress
// (GameController), player/fps_controller.h, player/camera_blood_effect.h.
#pragma once

#include "engine/core/description.h"
#include "game/ai/player_damage.h"
#include "game/audio/audio_collection.h"

namespace gs {

class AISoundEmitter;
class Camera;
class CameraBloodEffect;
class CapsuleCollider;
class CharacterController;
class Collider;
class FPSController;
class GameSceneManager;
class Slider;
class Text;

class CharacterManager : public PlayerDamageReceiver {
  GS_COMPONENT(CharacterManager, PlayerDamageReceiver)

 public:
  static void describe(Describe<CharacterManager>& d);

  // --- Scene data ---
  float _health = 100.0f;                   // current health [0..100]; its start comes from the scene
  Ref<Text> textHealth;                     // health HUD: "<health>%"
  Ref<Slider> HealthSlider;                 // health HUD bar
  Ref<Text> BuyHealthText;                  // messages of the health refill
  Ref<CapsuleCollider> _meleeTrigger;       // published in the registry record
  Ref<CameraBloodEffect> _cameraBloodEffect;  // may be empty
  Ref<Camera> _sceneCamera;                 // shot ray and registry record
  Ref<AISoundEmitter> _soundEmitter;        // may be empty; the taunt resizes it
  float _tauntRadius = 10.0f;               // metres a taunt is heard [>= 0]
  AudioCollectionPtr _damageSounds;         // each may be empty
  AudioCollectionPtr _painSounds;
  AudioCollectionPtr _tauntSounds;
  AudioCollectionPtr _hearBeatSound;        // bank 0 low health, bank 1 critical health
  float _nextPainSoundTime = 0.0f;          // game time before which no new pain sound starts
  float _painSoundOffset = 0.35f;           // seconds from the hit to its pain cry [>= 0]
  float _nextTauntTime = 0.0f;              // game time before which no new taunt plays

  // --- Interface ---
  // amount: damage per second (the step time scales it).
  void TakeDamage(float amount, bool doDamage, bool doPain) override;
  // The shot ray from the screen centre; hitDirection is not used.
  void DoDamage(int force, int damage, int hitDirection);
  void DoDeath();
  void DoLevelComplete();
  void GameOver();
  void DoTaunt();
  void FillHealthCoins();
  // A first-aid kit picked up: full health again, the HUD bar shows it and
  // the blood overlay's floor (which only damage raises) is cleared. A dead
  // player is not brought back; returns whether the player was healed.
  bool RestoreHealth();

  FPSController* fpsController() const { return _fpsController.get(); }
  Collider* collider() const { return _collider.get(); }
  int aiBodyPartLayer() const { return _aiBodyPartLayer; }

  void onStart() override;
  void physicsStep() override;

 private:
  Ref<Collider> _collider;
  Ref<FPSController> _fpsController;
  Ref<CharacterController> _characterController;
  Ref<GameSceneManager> _gameSceneManager;
  int _aiBodyPartLayer = -1;
};

}  // namespace gs
