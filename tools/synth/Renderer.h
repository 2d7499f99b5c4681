#pragma once

// Turns a recipe into samples: each layer is rendered and mixed in, then the mix
// is faded in and out (so it starts and ends at silence) and scaled to its peak.

#include "tools/synth/Recipe.h"

#include <cstdint>
#include <vector>

namespace tools::synth {

// Samples in [-1, 1], `recipe.sampleCount()` of them.
std::vector<double> render(const Recipe& recipe);

// `render`, written as a WAV file's bytes in the recipe's format.
std::vector<uint8_t> renderWav(const Recipe& recipe);

} // namespace tools::synth
