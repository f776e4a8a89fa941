// Layered audio sources: layer requests and the per-frame advance.
#include "game/audio/layered_audio_source.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/audio/audio_manager.h"

namespace gs {

LayeredAudioSource::LayeredAudioSource(SoundPlayer* source, int layers) : _audioSource(source) {
  if (source && layers > 0) _audioLayers.resize(static_cast<std::size_t>(layers));
}

bool LayeredAudioSource::Play(AudioCollectionPtr collection, int bank, int layer, bool looping) {
  if (!valid(layer)) return false;
  AudioLayer& l = _audioLayers[static_cast<std::size_t>(layer)];
  // A request repeated every frame must not restart the sound.
  if (l.Collection == collection && l.Bank == bank && l.Looping == looping) return true;
  l.Clip = nullptr;
  l.Collection = std::move(collection);
  l.Bank = bank;
  l.Time = 0.0f;
  l.Duration = 0.0f;
  l.Muted = false;
  l.Looping = looping;
  return true;
}

void LayeredAudioSource::Stop(int layerIndex) {
  if (!valid(layerIndex)) return;
  AudioLayer& l = _audioLayers[static_cast<std::size_t>(layerIndex)];
  l.Looping = false;
  l.Time = l.Duration;
}

void LayeredAudioSource::Mute(int layerIndex, bool mute) {
  if (valid(layerIndex)) _audioLayers[static_cast<std::size_t>(layerIndex)].Muted = mute;
}

void LayeredAudioSource::Mute(bool mute) {
  for (AudioLayer& l : _audioLayers) l.Muted = mute;
}

void LayeredAudioSource::empty(AudioLayer& l) {
  l.Clip = nullptr;
  l.Collection = nullptr;
  l.Bank = 0;
  l.Looping = false;
  l.Time = 0.0f;
  l.Duration = 0.0f;
}

void LayeredAudioSource::Update() {
  const float frameTime = Time::deltaTime();
  // Find the highest layer with something to play; (re)draw clips of
  // looping layers whose clip has ended.
  int best = -1;
  bool restart = false;
  for (int i = layerCount() - 1; i >= 0; --i) {
    AudioLayer& l = _audioLayers[static_cast<std::size_t>(i)];
    if (!l.Collection) continue;
    l.Time += frameTime;
    if (l.Time <= l.Duration) {
      best = std::max(best, i);
      continue;
    }
    if (l.Looping || !l.Clip) {
      AudioClipPtr clip = l.Collection->Item(l.Bank);
      if (!clip) {
        logs("LayeredAudioSource: bank ", l.Bank, " of audio collection \"", l.Collection->name,
             "\" has no clip to play; layer ", i, " is emptied");
        empty(l);
        continue;
      }
      if (clip == l.Clip && clip->length() > 0)
        l.Time = std::fmod(l.Time, clip->length());  // seamless continuation
      else
        l.Time = 0.0f;
      l.Duration = clip->length();
      l.Clip = std::move(clip);
      if (best < i) restart = true;
      best = std::max(best, i);
    } else {
      empty(l);  // a one-shot that ended; Muted stays as it was
    }
  }

  SoundPlayer* player = _audioSource.get();
  // Switch the player to the layer to be heard.
  if (restart || best != _activeLayer) {
    if (best == -1) {
      if (player) {
        player->stop();
        player->setClip(nullptr);
      }
      _activeLayer = -1;
      return;
    }
    const AudioLayer& l = _audioLayers[static_cast<std::size_t>(best)];
    if (player) {
      player->setClip(l.Clip);
      player->volume = l.Muted ? 0.0f : l.Collection->volume();
      player->spatialBlend = l.Collection->spatialBlend();
      player->setTime(l.Time);
      player->loop = false;  // the layers loop themselves
      if (AudioManager* manager = AudioManager::instance())
        player->output = manager->GetAudioGroupFromTrackName(l.Collection->audioGroup());
      player->play();
    }
    _activeLayer = best;
  } else {
    _activeLayer = best;
  }
  // Muting takes effect at once, without touching the layer's clock.
  if (player && _activeLayer >= 0) {
    const AudioLayer& l = _audioLayers[static_cast<std::size_t>(_activeLayer)];
    player->volume = l.Muted ? 0.0f : l.Collection->volume();
  }
}

}  // namespace gs
