// AudioManager: the one place through which game code plays short
// positional sounds. It owns a fixed pool of sound players that are reused;
// when all are busy, a new sound takes over the player whose sound matters
// least (squared distance to the listener divided by priority). Sounds are
// routed to tracks, the groups of one mixer; a track's volume can be set at
// once or faded in real time. It also owns the layered looping sources of
// the AI agents and advances them once per frame.
//
// One per scene, found through instance(); callers test it for null.
// Scene data: "_mixer" (a mixer name, content/audio/mixers), "_maxSounds".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/description.h"
#include "engine/sound/audio_mixer.h"
#include "engine/sound/sound_player.h"
#include "game/audio/layered_audio_source.h"

namespace gs {

class TrackInfo {
 public:
  std::string Name;          // the mixer group's name
  AudioMixerGroupPtr Group;
  RoutineHandle TrackFader;  // the running volume fade, or none
};

class AudioPoolItem {
 public:
  Ref<SceneObject> GameObject;   // child "Pool Item", inactive while idle
  Ref<SoundPlayer> AudioSource;
  float Unimportance = kMaxFloat;  // larger = less important
  bool Playing = false;
  RoutineHandle Coroutine;         // the pending automatic stop, or none
  std::uint64_t ID = 0;            // the sound now playing
};

class AudioManager : public Component {
  GS_COMPONENT(AudioManager, Component)

 public:
  static void describe(Describe<AudioManager>& d);

  // The scene's manager: the cached one, else the first found in the scene; null when there is none.
  static AudioManager* instance();

  AudioMixerPtr _mixer;
  int _maxSounds = 10;  // pool size [Limit: >= 0]

  // Plays clip once from position on the track; returns its sound ID, or 0
  // when it was not played (unknown track, no clip, volume 0, or a pool full
  // of more important sounds). volume 0..1; spatialBlend 0 = 2D .. 1 =
  // positional; priority larger = more important; startTime seconds into the clip.
  std::uint64_t PlayOneShotSound(const std::string& track, AudioClipPtr clip, Vec3 position, float volume,
                                 float spatialBlend, int priority = 128, float startTime = 0.0f,
                                 bool ignoreListenerPause = false);
  // A routine for the caller to run on itself: waits duration seconds of
  // game time, then plays the sound (start time 0, not ignoring the pause).
  Routine PlayOneShotSoundDelayed(std::string track, AudioClipPtr clip, Vec3 position, float volume,
                                  float spatialBlend, float duration, int priority = 128);
  void StopSound(std::uint64_t id);

  // Sets the track's mixer parameter (dB) at once when fadeTime is 0, else
  // over fadeTime seconds of real time; a new call cancels a running fade.
  void SetTrackVolume(const std::string& track, float volume, float fadeTime = 0.0f);
  // The track parameter's value in dB; the lowest float for an unknown track.
  float GetTrackVolume(const std::string& track) const;
  AudioMixerGroupPtr GetAudioGroupFromTrackName(const std::string& name) const;

  // Null when layers <= 0 or there is no source; the existing one for a
  // source already registered.
  std::shared_ptr<ILayeredAudioSource> RegisterLayeredAudioSource(SoundPlayer* source, int layers);
  void UnregisterLayeredAudioSource(const ILayeredAudioSource* layeredSource);
  void UnregisterLayeredAudioSource(const SoundPlayer* source);

  // Inspection for tests and diagnostics.
  const std::vector<std::unique_ptr<AudioPoolItem>>& pool() const { return _pool; }
  const std::map<std::string, TrackInfo>& tracks() const { return _tracks; }
  bool isActiveSound(std::uint64_t id) const { return _activePool.count(id) != 0; }
  Transform* listenerTransform() const { return _listenerPos.get(); }

  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void frameUpdate() override;

 private:
  Routine stopAfter(AudioPoolItem* item, std::uint64_t id, float seconds);
  Routine fadeTrack(std::string track, float volume, float fadeTime);
  void makeIdle(AudioPoolItem& item);
  void findListener();

  static Ref<AudioManager> _instance;

  std::map<std::string, TrackInfo> _tracks;
  std::vector<std::unique_ptr<AudioPoolItem>> _pool;
  std::unordered_map<std::uint64_t, AudioPoolItem*> _activePool;
  std::vector<std::shared_ptr<LayeredAudioSource>> _layeredAudio;
  std::uint64_t _idGiver = 0;
  Ref<Transform> _listenerPos;
  int sceneListener_ = 0;
  bool warnedNoListener_ = false;
};

}  // namespace gs
