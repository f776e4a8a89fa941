// Layered audio sources: one sound player turned into a small stack of
// looping or one-shot layers, one per animation layer of an AI agent.
// Every layer keeps its own clip and play position; the highest-numbered
// layer with something to play is the one heard, and when it ends the next
// lower layer resumes where its own clock has got to.
//
// The audio manager owns the registered sources and advances each once per
// frame (AudioManager::RegisterLayeredAudioSource).
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/sound/sound_player.h"
#include "game/audio/audio_collection.h"

namespace gs {

class AudioLayer {
 public:
  AudioClipPtr Clip;              // chosen for the current pass, or none
  AudioCollectionPtr Collection;  // none = the layer is empty
  int Bank = 0;
  bool Looping = false;           // draw a new clip when one ends, else empty the layer
  float Time = 0.0f;              // seconds; advances even while another layer is heard
  float Duration = 0.0f;          // length of Clip
  bool Muted = false;             // heard at volume 0
};

// What AI agents use.
class ILayeredAudioSource {
 public:
  virtual ~ILayeredAudioSource() = default;
  // Asks a layer to play a bank of a collection; false for a layer index
  // outside the stack. Repeating the same request changes nothing.
  virtual bool Play(AudioCollectionPtr collection, int bank, int layer, bool looping = true) = 0;
  // Lets the layer end at the next advance.
  virtual void Stop(int layerIndex) = 0;
  virtual void Mute(int layerIndex, bool mute) = 0;
  virtual void Mute(bool mute) = 0;
};

class LayeredAudioSource final : public ILayeredAudioSource {
 public:
  // With a sound player and layers > 0: that many empty layers; otherwise none.
  LayeredAudioSource(SoundPlayer* source, int layers);

  SoundPlayer* audioSource() const { return _audioSource.get(); }
  int layerCount() const { return static_cast<int>(_audioLayers.size()); }
  const AudioLayer& layer(int index) const { return _audioLayers[static_cast<std::size_t>(index)]; }
  int activeLayer() const { return _activeLayer; }

  bool Play(AudioCollectionPtr collection, int bank, int layer, bool looping = true) override;
  void Stop(int layerIndex) override;
  void Mute(int layerIndex, bool mute) override;
  void Mute(bool mute) override;

  // The per-frame advance (game frame time).
  void Update();

 private:
  bool valid(int index) const { return index >= 0 && index < layerCount(); }
  void empty(AudioLayer& layer);

  Ref<SoundPlayer> _audioSource;
  std::vector<AudioLayer> _audioLayers;
  int _activeLayer = -1;
};

}  // namespace gs
