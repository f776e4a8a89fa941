// Clip samples shared by the animation controllers of one animation phase.
// A crowd of one character keeps playing the same clip at the same moment:
// zombies spawned together, or that entered a state on the same frame, step
// through the same clip times. Sampling a clip (every bone's key search and
// blend) and working out its root motion depend on nothing but the clip and
// the times, so the first controller to ask does the work and the others
// read the result, bit for bit what they would have computed themselves.
//
// The animation system clears it after each phase; the samples hold on to
// their clips until then, so a clip freed and another made at its address
// mid-phase cannot be mistaken for it.
//
// Depends on: clip.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/clip.h"

namespace gs {

class ClipSampleCache {
 public:
  // A clip's pose at one time: per track, in the clip's track order, the
  // sampled rotation and position (meaningful where the track has keys of
  // that channel). Valid until the next call on the cache.
  struct Pose {
    const Quat* rotation;
    const Vec3* position;
  };
  Pose pose(const ClipRef& clip, float clipTime);

  // AnimationClip::rootDelta of the clip between the two times.
  void rootDelta(const ClipRef& clip, float fromSeconds, float toSeconds, Vec3& position, Quat& rotation);

  // Forgets every sample and lets go of the clips.
  void clear();

 private:
  enum class Kind : std::uint32_t { Pose, RootDelta };
  struct Entry {
    const AnimationClip* clip;
    Kind kind;
    std::uint32_t a, b;    // the times' bits
    std::uint32_t offset;  // first track in the pose buffers, or the root delta's index
  };
  // The entry for the key, or a new one (`isNew` true) the caller fills in.
  Entry& find(const ClipRef& clip, Kind kind, std::uint32_t a, std::uint32_t b, bool& isNew);
  void grow();

  std::vector<Entry> entries_;
  std::vector<ClipRef> clips_;        // keeps each entry's clip alive for the phase
  std::vector<std::uint32_t> table_;  // open addressing: entry index + 1, 0 when free
  std::vector<Quat> rotations_;
  std::vector<Vec3> positions_;
  std::vector<Vec3> rootPositions_;
  std::vector<Quat> rootRotations_;
};

}  // namespace gs
