// The audio system: per-frame clock, weighing, voice limit and hand-off.
#include "engine/sound/audio_system.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"
#include "engine/sound/audio_listener.h"
#include "engine/sound/sound_player.h"
#include "engine/sound/spatial.h"

namespace gs {

namespace {
// One number that orders voices for the voice limit: priority first, then
// the louder side. Non-negative floats order like their bit patterns; zero,
// negative zero and not-a-number all count as silence.
std::uint64_t importanceOf(int priority, float loudness) {
  const std::uint64_t rank = static_cast<std::uint32_t>(priority) ^ 0x80000000u;
  const std::uint32_t loud = loudness > 0.0f ? std::bit_cast<std::uint32_t>(loudness) : 0u;
  return rank << 32 | loud;
}
}  // namespace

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
  Json json;
  if (std::string err = parseJson(*text, path, json); !err.empty()) return fail(err);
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
  const Vec3 earsRight = facing * Vec3::right();
  for (SoundPlayer* p : players_) {
    if (!p->audible(listenerPaused_)) continue;
    SpatialSettings s{p->spatialBlend, p->minDistance, p->maxDistance};
    StereoGain g = spatialGains(p->transform().position(), ears, earsRight, s);
    float gain = clamp01(p->volume) * (p->output ? p->output->gain() : 1.0f);
    float left = g.left * gain, right = g.right * gain;
    // A source at a position that is not a number (a body flung away) is silent.
    if (std::isnan(left)) left = 0.0f;
    if (std::isnan(right)) right = 0.0f;
    candidates_.push_back({p, left, right, importanceOf(p->priority, std::max(left, right)),
                           static_cast<std::uint32_t>(candidates_.size())});
  }
  // The voice limit: priority first, then the louder sound, then the one
  // registered first. Only the voices that are mixed are put in order.
  mixedCount_ = std::min(candidates_.size(), static_cast<std::size_t>(maxVoices_));
  auto first = [](const Candidate& a, const Candidate& b) {
    return a.importance != b.importance ? a.importance > b.importance : a.order < b.order;
  };
  const auto mixedEnd = candidates_.begin() + static_cast<std::ptrdiff_t>(mixedCount_);
  std::nth_element(candidates_.begin(), mixedEnd, candidates_.end(), first);
  std::sort(candidates_.begin(), mixedEnd, first);
}

void AudioSystem::assignSlots() {
  // Voices still mixed keep their slots; the others' slots are freed.
  bool slotted[kMaxMixedVoices] = {};
  for (Slot& s : slots_) {
    s.candidate = -1;
    if (!s.owner) continue;
    for (std::size_t i = 0; i < mixedCount_; ++i)
      if (candidates_[i].player == s.owner) {
        s.candidate = static_cast<int>(i);
        slotted[i] = true;
        break;
      }
    if (s.candidate < 0) {
      s.owner = nullptr;
      s.freedAt = lastEpoch_;
    }
  }
  // New voices take the slot freed longest ago, so a voice fading out in
  // the audio thread is not cut short by its successor.
  for (std::size_t i = 0; i < mixedCount_; ++i) {
    if (slotted[i]) continue;
    Slot* best = nullptr;
    for (Slot& s : slots_)
      if (!s.owner && (!best || s.freedAt < best->freedAt)) best = &s;
    if (!best) break;
    best->owner = candidates_[i].player;
    best->serial = 0;
    best->candidate = static_cast<int>(i);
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
    const Candidate& cand = candidates_[static_cast<std::size_t>(s.candidate)];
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
    c.gainLeft = cand.left;
    c.gainRight = cand.right;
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
