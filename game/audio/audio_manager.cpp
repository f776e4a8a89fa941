// AudioManager: pool set-up, one-shot playback with take-over, automatic
// stops, track volumes and fades, and the layered sources' frame advance.
#include "game/audio/audio_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sound/audio_listener.h"

namespace gs {

// Plays short sounds through a fixed pool of child players created once at start-up and reused. A
// play request scores the sound, picks an idle or less important pool item, and starts a routine
// that frees the item again. _activePool maps the ID of a playing sound to its item, and play,
// stop and timed stop keep it in step with the item's Playing flag. Track fades run as routines
// writing to the mixer, one per track. Layered sources are separate from the pool and are only
// advanced here.
GS_REGISTER_COMPONENT(AudioManager)

Ref<AudioManager> AudioManager::_instance;

void AudioManager::describe(Describe<AudioManager>& d) {
  d.field("_mixer", &AudioManager::_mixer).field("_maxSounds", &AudioManager::_maxSounds, Range::atLeast(0));
}

// Looks up lazily: a live cached manager is returned at once, otherwise the current world is
// searched and the result cached, so a replaced manager is picked up on the next call.
AudioManager* AudioManager::instance() {
  if (AudioManager* m = _instance.get()) return m;
  World* world = World::currentOrNull();
  if (!world) return nullptr;
  _instance.reset(world->findObjectOfType<AudioManager>());
  return _instance.get();
}

void AudioManager::onCreated() {
  // Become the instance unless another live manager already is.
  if (!_instance || _instance.get() == this)
    _instance.reset(this);
  else
    logs("AudioManager: \"", gameObject().name(), "\" is a second audio manager in the scene; \"",
         _instance->gameObject().name(), "\" stays the one the game plays through");

  // Without a mixer there are no tracks and no pool: every one-shot returns 0.
  if (!_mixer) return;

  // Every mixer group is a track, named like its exposed volume parameter.
  for (const AudioMixerGroupPtr& group : _mixer->findMatchingGroups("")) {
    // Tracks are keyed by group name, so of two groups sharing a name the later one wins.
    TrackInfo info;
    info.Name = group->name();
    info.Group = group;
    _tracks[group->name()] = std::move(info);
  }

  // The pool: idle, inactive children with one sound player each.
  for (int i = 0; i < _maxSounds; ++i) {
    SceneObject& obj = world().create("Pool Item", &transform());
    obj.setActive(false);
    // Each item is allocated separately so its address stays fixed while the vector grows;
    // _activePool and stopAfter keep raw pointers to it.
    auto item = std::make_unique<AudioPoolItem>();
    item->GameObject.reset(&obj);
    item->AudioSource.reset(&obj.addComponent<SoundPlayer>());
    _pool.push_back(std::move(item));
  }
}

void AudioManager::onEnabled() {
  sceneListener_ = world().addSceneLoadedListener([this](const Scene&) {
    // Cleared first, so a scene without a listener leaves none cached and findListener searches
    // again.
    _listenerPos.reset(nullptr);
    if (auto* l = world().findObjectOfType<AudioListener>()) _listenerPos.reset(&l->transform());
  });
}

void AudioManager::onDisabled() {
  if (sceneListener_) world().removeSceneLoadedListener(sceneListener_);
  sceneListener_ = 0;
}

void AudioManager::findListener() {
  // Objects built outside a scene load (and listeners made later) are found
  // when a sound first needs weighing.
  if (_listenerPos) return;
  if (auto* l = world().findObjectOfType<AudioListener>()) _listenerPos.reset(&l->transform());
  if (!_listenerPos && !warnedNoListener_) {
    warnedNoListener_ = true;
    log("AudioManager: no audio listener in the scene; sounds are weighed as if heard where they play");
  }
}

std::uint64_t AudioManager::PlayOneShotSound(const std::string& track, AudioClipPtr clip, Vec3 position,
                                             float volume, float spatialBlend, int priority, float startTime,
                                             bool ignoreListenerPause) {
  auto trackIt = _tracks.find(track);
  if (trackIt == _tracks.end() || !clip || volume == 0.0f) return 0;

  // How little this sound matters: far away and low priority.
  findListener();
  // With no listener the distance counts as 0, which gives the sound the best possible score.
  float sqrDistance = _listenerPos ? (_listenerPos->position() - position).sqrMagnitude() : 0.0f;
  // Priority is raised to at least 1 to avoid dividing by zero or flipping the sign. At priority
  // 128, a sound 10 units away scores 100 / 128 = 0.78 and one 20 units away 400 / 128 = 3.125.
  float unimportance = sqrDistance / static_cast<float>(std::max(priority, 1));

  // The first idle item, else the least important playing one.
  AudioPoolItem* chosen = nullptr;
  AudioPoolItem* leastImportant = nullptr;
  float largest = kLowestFloat;
  for (auto& item : _pool) {
    if (!item->Playing) {
      chosen = item.get();
      break;
    }
    // Scores date from when each sound started; they are not updated as the listener moves.
    if (item->Unimportance > largest) {
      largest = item->Unimportance;
      leastImportant = item.get();
    }
  }
  if (!chosen) {
    // The comparison is strict, so a tie keeps the sound already playing: if the highest score in
    // the pool is 3.125, a newcomer at 0.78 takes that item over and one at 3.125 is refused. An
    // empty pool also ends here.
    if (!leastImportant || !(largest > unimportance)) return 0;
    chosen = leastImportant;
  }

  AudioPoolItem& item = *chosen;
  // The old sound's timed stop must not outlive it on a reused item.
  stopRoutine(item.Coroutine);
  item.Coroutine = {};
  // Incremented before use, so the first ID is 1 and 0 stays free to mean not played.
  const std::uint64_t id = ++_idGiver;
  if (item.Playing) _activePool.erase(item.ID);  // the sound taken over

  SoundPlayer* player = item.AudioSource.get();
  SceneObject* obj = item.GameObject.get();
  if (!player || !obj) return 0;
  player->setClip(clip);
  player->volume = volume;
  player->spatialBlend = spatialBlend;
  player->ignoreListenerPause = ignoreListenerPause;
  player->output = trackIt->second.Group;
  obj->transform().setPosition(position);

  item.Playing = true;
  item.Unimportance = unimportance;
  item.ID = id;

  player->setTime(std::min(startTime, clip->length()));
  obj->setActive(true);
  player->play();

  item.Coroutine = startRoutine(stopAfter(&item, id, clip->length()));
  _activePool[id] = &item;
  return id;
}

// Frees the item once the time is up, but only if the ID is still active, so a stop meant for an
// earlier sound cannot silence a later one on the same item.
Routine AudioManager::stopAfter(AudioPoolItem* item, std::uint64_t id, float seconds) {
  co_await wait_seconds(seconds);
  if (_activePool.count(id)) {
    item->Coroutine = {};
    makeIdle(*item);
    _activePool.erase(id);
  }
}

// Shared by the timed stop and StopSound. It leaves the _activePool entry and the routine handle
// to the caller, and copes with a player or object that is gone.
void AudioManager::makeIdle(AudioPoolItem& item) {
  if (SoundPlayer* p = item.AudioSource.get()) {
    p->stop();
    p->setClip(nullptr);
  }
  if (SceneObject* o = item.GameObject.get()) o->setActive(false);
  item.Playing = false;
}

namespace {
// Takes everything by value because the arguments must survive the wait, and holds the manager by
// Ref so that nothing plays if it is gone by then.
Routine playLater(Ref<AudioManager> manager, std::string track, AudioClipPtr clip, Vec3 position, float volume,
                  float spatialBlend, float duration, int priority) {
  co_await wait_seconds(duration);
  if (AudioManager* m = manager.get())
    m->PlayOneShotSound(track, std::move(clip), position, volume, spatialBlend, priority, 0.0f, false);
}
}  // namespace

Routine AudioManager::PlayOneShotSoundDelayed(std::string track, AudioClipPtr clip, Vec3 position, float volume,
                                              float spatialBlend, float duration, int priority) {
  return playLater(Ref<AudioManager>(this), std::move(track), std::move(clip), position, volume, spatialBlend,
                   duration, priority);
}

// An ID that is 0, finished or taken over is not in _activePool and is ignored.
void AudioManager::StopSound(std::uint64_t id) {
  auto it = _activePool.find(id);
  if (it == _activePool.end()) return;
  AudioPoolItem& item = *it->second;
  stopRoutine(item.Coroutine);
  item.Coroutine = {};
  makeIdle(item);
  _activePool.erase(it);
}

void AudioManager::SetTrackVolume(const std::string& track, float volume, float fadeTime) {
  auto it = _tracks.find(track);
  if (it == _tracks.end() || !_mixer) return;
  TrackInfo& info = it->second;
  // Done before an immediate change too, or the running fade would overwrite the new value on its
  // next step.
  stopRoutine(info.TrackFader);
  info.TrackFader = {};
  if (fadeTime == 0.0f) {
    _mixer->setFloat(track, volume);
    return;
  }
  info.TrackFader = startRoutine(fadeTrack(track, volume, fadeTime));
}

Routine AudioManager::fadeTrack(std::string track, float volume, float fadeTime) {
  // Starting from the current value lets a fade that replaces another continue without a jump.
  float start = GetTrackVolume(track);
  float t = 0.0f;
  // Real time, so a fade runs on while the game is paused.
  while (t < fadeTime) {
    t += Time::unscaledDeltaTime();
    // Linear in the parameter's own unit: from -20 to 0 over 2 seconds, t = 0.5 gives -15. The
    // clamp stops a long frame from overshooting.
    _mixer->setFloat(track, start + clamp(t / fadeTime, 0.0f, 1.0f) * (volume - start));
    co_await next_frame();
  }
  // Lands on the exact target, and also covers a negative fadeTime, for which the loop never runs.
  _mixer->setFloat(track, volume);
  if (auto it = _tracks.find(track); it != _tracks.end()) it->second.TrackFader = {};
}

float AudioManager::GetTrackVolume(const std::string& track) const {
  float value = kLowestFloat;
  if (_mixer && _tracks.count(track) && _mixer->getFloat(track, value)) return value;
  return kLowestFloat;
}

AudioMixerGroupPtr AudioManager::GetAudioGroupFromTrackName(const std::string& name) const {
  auto it = _tracks.find(name);
  return it == _tracks.end() ? nullptr : it->second.Group;
}

std::shared_ptr<ILayeredAudioSource> AudioManager::RegisterLayeredAudioSource(SoundPlayer* source, int layers) {
  if (layers <= 0 || !source) return nullptr;
  // One layered source per player: a repeated registration returns the existing one with its
  // original layer count, whatever layers says now.
  for (const auto& l : _layeredAudio)
    if (l->audioSource() == source) return l;
  auto layered = std::make_shared<LayeredAudioSource>(source, layers);
  _layeredAudio.push_back(layered);
  return layered;
}

// Drops only the manager's share; a caller still holding the pointer keeps the object, but it is
// no longer advanced.
void AudioManager::UnregisterLayeredAudioSource(const ILayeredAudioSource* layeredSource) {
  std::erase_if(_layeredAudio, [&](const auto& l) { return l.get() == layeredSource; });
}

void AudioManager::UnregisterLayeredAudioSource(const SoundPlayer* source) {
  std::erase_if(_layeredAudio, [&](const auto& l) { return l->audioSource() == source; });
}

void AudioManager::frameUpdate() {
  // Every registered layered source advances once, in registration order.
  // A copy, so a source unregistered by another's sound change is safe.
  auto sources = _layeredAudio;
  // The copied pointers also keep each source alive, so one unregistered during this loop still
  // gets its update this frame.
  for (const auto& l : sources) l->Update();
}

}  // namespace gs
