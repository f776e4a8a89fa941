// Clip samples shared within one animation phase: a small open-addressing
// table keyed by the clip and the exact bits of the times.
#include "engine/anim/clip_sample_cache.h"

#include <algorithm>
#include <bit>

namespace gs {

namespace {

// Mixes the clip's address, both times and the kind into one number, then keeps only the low bits.
// The mask must be a power of two minus one, or some slots would never be reached.
std::size_t slotOf(const AnimationClip* clip, std::uint32_t kind, std::uint32_t a, std::uint32_t b,
                   std::size_t mask) {
  // The address is the key, so two clips with equal content still get separate samples.
  std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(clip)) * 0x9E3779B97F4A7C15ull;
  h ^= ((static_cast<std::uint64_t>(a) << 32) | b) + kind;
  h *= 0xC2B2AE3D27D4EB4Full;
  // The shift folds high bits into the low ones, since the mask throws the high ones away.
  return static_cast<std::size_t>(h ^ (h >> 29)) & mask;
}

}  // namespace

// Starting at 64 and doubling keeps the size a power of two, as the masks need. Entries stay where
// they are; just their slots are worked out again.
void ClipSampleCache::grow() {
  std::size_t size = std::max<std::size_t>(64, table_.size() * 2);
  table_.assign(size, 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    std::size_t s = slotOf(e.clip, static_cast<std::uint32_t>(e.kind), e.a, e.b, size - 1);
    while (table_[s]) s = (s + 1) & (size - 1);
    table_[s] = static_cast<std::uint32_t>(i + 1);
  }
}

// The reference points into entries_, so it holds only until another entry is added.
ClipSampleCache::Entry& ClipSampleCache::find(const ClipRef& clip, Kind kind, std::uint32_t a, std::uint32_t b,
                                              bool& isNew) {
  // Kept at most half full, so a probe soon meets a free slot.
  if (2 * (entries_.size() + 1) > table_.size()) grow();
  // Read after grow(), which may have changed the table's size.
  std::size_t mask = table_.size() - 1;
  std::size_t s = slotOf(clip.get(), static_cast<std::uint32_t>(kind), a, b, mask);
  while (std::uint32_t i = table_[s]) {
    Entry& e = entries_[i - 1];
    if (e.clip == clip.get() && e.kind == kind && e.a == a && e.b == b) {
      isNew = false;
      return e;
    }
    s = (s + 1) & mask;
  }
  isNew = true;
  entries_.push_back({clip.get(), kind, a, b, 0});
  clips_.push_back(clip);
  // The size after the push is the new index plus one, leaving 0 to mean free.
  table_[s] = static_cast<std::uint32_t>(entries_.size());
  return entries_.back();
}

ClipSampleCache::Pose ClipSampleCache::pose(const ClipRef& clip, float clipTime) {
  bool isNew;
  Entry& e = find(clip, Kind::Pose, std::bit_cast<std::uint32_t>(clipTime), 0, isNew);
  if (isNew) {
    const AnimationClip& c = *clip;
    std::size_t tracks = c.tracks.size();
    // Both buffers grow in step, so one offset serves both: clips of 20 and 30 tracks start at 0
    // and 20.
    e.offset = static_cast<std::uint32_t>(rotations_.size());
    rotations_.resize(rotations_.size() + tracks);
    positions_.resize(positions_.size() + tracks);
    // Taken after the resize, which may move the buffers.
    Quat* r = rotations_.data() + e.offset;
    Vec3* p = positions_.data() + e.offset;
    for (std::size_t t = 0; t < tracks; ++t) {
      const BoneTrack& track = c.tracks[t];
      if (!track.rotation.empty()) r[t] = c.sampleRotation(track, clipTime);
      if (!track.position.empty()) p[t] = c.samplePosition(track, clipTime);
    }
  }
  return {rotations_.data() + e.offset, positions_.data() + e.offset};
}

void ClipSampleCache::rootDelta(const ClipRef& clip, float fromSeconds, float toSeconds, Vec3& position,
                                Quat& rotation) {
  bool isNew;
  Entry& e = find(clip, Kind::RootDelta, std::bit_cast<std::uint32_t>(fromSeconds),
                  std::bit_cast<std::uint32_t>(toSeconds), isNew);
  if (isNew) {
    e.offset = static_cast<std::uint32_t>(rootPositions_.size());
    clip->rootDelta(fromSeconds, toSeconds, rootPositions_.emplace_back(), rootRotations_.emplace_back());
  }
  position = rootPositions_[e.offset];
  rotation = rootRotations_[e.offset];
}

// The table keeps its size, so the next phase need not grow it again.
void ClipSampleCache::clear() {
  if (entries_.empty()) return;
  entries_.clear();
  clips_.clear();
  std::fill(table_.begin(), table_.end(), 0u);
  rotations_.clear();
  positions_.clear();
  rootPositions_.clear();
  rootRotations_.clear();
}

}  // namespace gs
