// Working buffers for blending a controller's pose (Animator::writePose),
// shared by every controller of an animation phase.
//
// A controller blends its layers bone by bone through these and then writes
// the bones; nothing of them lasts past that. A crowd's controllers each had
// buffers of their own, a few kilobytes apiece that had to be fetched from
// memory every frame; shared, they stay in the cache from one to the next.
//
// Depends on: core/math.h.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace gs {

struct PoseBuffers {
  // Per bone slot: the pose so far, and one layer's weighted sums.
  std::vector<Vec3> finalPosition;
  std::vector<Quat> finalRotation;
  std::vector<Vec3> layerPosition;
  std::vector<Quat> layerRotation;
  std::vector<float> layerPositionWeight, layerRotationWeight;

  // Room for a controller of `slots` bones (the buffers only grow).
  void fit(std::size_t slots) {
    if (finalPosition.size() >= slots) return;
    finalPosition.resize(slots);
    finalRotation.resize(slots);
    layerPosition.resize(slots);
    layerRotation.resize(slots);
    layerPositionWeight.resize(slots);
    layerRotationWeight.resize(slots);
  }
};

}  // namespace gs
