// Instanced draws that keep each object's lights. The shaders take the
// lights of a draw as uniforms (one read for many pixels on the software
// renderer); objects of one material and mesh go into one draw when their
// lights together fit the shaders' budget and add little to what each of
// them needs (each light is worked out at every pixel of the draw). A light
// that does not reach an object adds nothing to it (its falloff is zero
// there), so the pixels are those of drawing each object with its own lights.
#pragma once

#include <vector>

#include "engine/render/render_system.h"

namespace gs {

// `items` come grouped by material, mesh and submesh, each group nearest
// first (the view's opaque list). Reorders them batch by batch, keeping the
// groups' order and, inside a batch, nearest first; fills `batches`.
void batchByLights(std::vector<DrawItem>& items, std::vector<DrawBatch>& batches);

// The union of two light lists (kNoLight ends each), or false when it would
// not fit kMaxLightsPerObject.
bool mergeLights(std::array<std::uint8_t, kMaxLightsPerObject>& into, const std::array<std::uint8_t, kMaxLightsPerObject>& add);

}  // namespace gs
