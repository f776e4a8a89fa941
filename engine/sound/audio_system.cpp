// The audio system: per-frame clock, weighing, voice limit and hand-off.
#include "engine/sound/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"
#include "engine/sound/audio_listener.h"
#include "engine/sound/sound_player.h"
#include "engine/sound/spatial.h"

namespace gs {

AudioSystem::AudioSystem(World& world) : world_(world) {
  output_ = openAudioOutput(Application::headless());
  voiceMixer_ = std::make_unique<VoiceMixer>(output_->sampleRate());
  candidates_.reserve(128);
  retained_.reserve(128);
  output_->start(*voiceMixer_);
}

void AudioSystem::replaceOutput(std::unique_ptr<AudioOutput> output) {
  if (!output) return;
  // The old device stops pulling before its mixer goes; clips it may still
  // have read are no longer in use once it has stopped.
  output_.reset();
  voiceMixer_ = std::make_unique<VoiceMixer>(output->sampleRate());
  for (Slot& s : slots_) s = Slot{};
  lastEpoch_ = 0;
  retained_.clear();
  output_ = std::move(output);
  output_->start(*voiceMixer_);
}

AudioSystem::~AudioSystem() {
  // The device stops pulling before the mixer and the clips go away.
  output_.reset();
}

void AudioSystem::add(SoundPlayer& player) {
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AudioSystem::remove(SoundPlayer& player) {
  std::erase(players_, &player);
  for (Slot& s : slots_)
    if (s.owner == &player) {
      s.owner = nullptr;
      s.freedAt = lastEpoch_;
    }
  std::erase_if(candidates_, [&](const Candidate& c) { return c.player == &player; });
}

void AudioSystem::add(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void AudioSystem::remove(AudioListener& listener) { std::erase(listeners_, &listener); }

AudioListener* AudioSystem::listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = std::isfinite(volume) ? clamp01(volume) : 0.0f;
}

void AudioSystem::setMaxVoices(int voices) { maxVoices_ = clamp(voices, 1, kMaxMixedVoices); }

AudioMixerPtr AudioSystem::mixer(std::string_view name, std::string* error) {
  auto fail = [&](std::string why) -> AudioMixerPtr {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::string key(name);
  if (auto it = mixers_.find(key); it != mixers_.end()) return it->second;
  if (!isPlainName(name)) return fail("the mixer name \"" + key + "\" must be a plain name");
  std::string path = contentPath("audio/mixers/" + key + ".json");
  auto text = readFile(path);
  if (!text) return fail("there is no mixer file " + path);
  Json json = Json::parse(*text, nullptr, false);
  if (json.is_discarded()) return fail(path + " is not valid JSON");
  std::string why;
  AudioMixerPtr mixer = AudioMixer::fromJson(key, json, &why);
  if (!mixer) return fail(path + ": " + why);
  mixers_.emplace(key, mixer);
  return mixer;
}

bool AudioSystem::isMixed(const SoundPlayer& player) const {
  for (const Slot& s : slots_)
    if (s.owner == &player) return true;
  return false;
}

void AudioSystem::draw() {
  const float realSeconds = world_.time().unscaledDeltaTime;
  // Advance play positions.
  advanceClocks(realSeconds);
  // Weigh what is heard and from where.
  weighVoices();
  // Keep the most important voices; give each a mixer slot.
  assignSlots();
  // Hand the frame to the audio thread, then free clips it no longer reads.
  publishVoices();
  releaseClips();
  output_->frameElapsed(realSeconds);
}

void AudioSystem::advanceClocks(float realSeconds) {
  for (SoundPlayer* p : players_) p->advance(realSeconds, listenerPaused_);
}

void AudioSystem::weighVoices() {
  candidates_.clear();
  Vec3 ears{};
  Quat facing{};
  if (AudioListener* l = listener()) {
    ears = l->transform().position();
    facing = l->transform().rotation();
  }
  for (SoundPlayer* p : players_) {
    if (!p->audible(listenerPaused_)) continue;
    SpatialSettings s{p->spatialBlend, p->minDistance, p->maxDistance};
    StereoGain g = spatialGains(p->transform().position(), ears, facing, s);
    float gain = clamp01(p->volume) * (p->output ? p->output->gain() : 1.0f);
    float left = g.left * gain, right = g.right * gain;
    candidates_.push_back({p, left, right, std::max(left, right)});
  }
  // The voice limit: priority first, then the louder sound.
  std::stable_sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
    if (a.player->priority != b.player->priority) return a.player->priority > b.player->priority;
    return a.loudness > b.loudness;
  });
  mixedCount_ = std::min(candidates_.size(), static_cast<std::size_t>(maxVoices_));
}

void AudioSystem::assignSlots() {
  // Free the slots of voices that are no longer mixed.
  for (Slot& s : slots_) {
    if (!s.owner) continue;
    bool kept = false;
    for (std::size_t i = 0; i < mixedCount_ && !kept; ++i) kept = candidates_[i].player == s.owner;
    if (!kept) {
      s.owner = nullptr;
      s.freedAt = lastEpoch_;
    }
  }
  // New voices take the slot freed longest ago, so a voice fading out in
  // the audio thread is not cut short by its successor.
  for (std::size_t i = 0; i < mixedCount_; ++i) {
    SoundPlayer* p = candidates_[i].player;
    bool has = false;
    for (const Slot& s : slots_) has = has || s.owner == p;
    if (has) continue;
    Slot* best = nullptr;
    for (Slot& s : slots_)
      if (!s.owner && (!best || s.freedAt < best->freedAt)) best = &s;
    if (!best) break;
    best->owner = p;
    best->serial = 0;
  }
}

void AudioSystem::publishVoices() {
  VoiceFrame& frame = voiceMixer_->backFrame();
  frame.masterGain = listenerVolume_;
  const std::uint64_t epoch = lastEpoch_ + 1;
  for (int i = 0; i < kMaxMixedVoices; ++i) {
    Slot& s = slots_[i];
    VoiceCommand& c = frame.voices[static_cast<std::size_t>(i)];
    if (!s.owner) {
      c = VoiceCommand{};
      continue;
    }
    SoundPlayer& p = *s.owner;
    const AudioClip& clip = *p.clip_;
    const Candidate* cand = nullptr;
    for (std::size_t k = 0; k < mixedCount_ && !cand; ++k)
      if (candidates_[k].player == &p) cand = &candidates_[k];
    // A restart, a seek or a return from silence makes the audio thread jump.
    if (s.serial == 0 || s.restarts != p.restarts_) {
      s.serial = nextSerial_++;
      if (nextSerial_ == 0) nextSerial_ = 1;
      s.restarts = p.restarts_;
      c.startFrame = p.position_ * clip.frequency();
    }
    c.serial = s.serial;
    c.samples = clip.data();
    c.frameCount = clip.samples();
    c.sampleRate = clip.frequency();
    c.pitch = p.pitch;
    c.loop = p.loop;
    c.gainLeft = cand ? cand->left : 0.0f;
    c.gainRight = cand ? cand->right : 0.0f;
    // The audio thread reads this clip until a later frame has been rendered.
    bool found = false;
    for (Retained& r : retained_)
      if (r.clip == p.clip_) {
        r.lastEpoch = epoch;
        found = true;
        break;
      }
    if (!found) retained_.push_back({p.clip_, epoch});
  }
  lastEpoch_ = voiceMixer_->publish();
}

void AudioSystem::releaseClips() {
  const std::uint64_t finished = voiceMixer_->finishedEpoch();
  std::erase_if(retained_, [finished](const Retained& r) { return r.lastEpoch < finished; });
}

}  // namespace gs
