// Renders sound recipes (recipe.h) into mono samples. Deterministic: the
// same recipe and variant always give the same samples.
#pragma once

#include <vector>

#include "engine/sound/synth/recipe.h"

namespace gs::synth {

// Variant `variant` (0-based, below recipe.variants) at recipe.sampleRate.
std::vector<float> render(const Recipe& recipe, int variant);

}  // namespace gs::synth
