#pragma once

// Writes mono PCM WAV: 8-bit samples unsigned (silence 128), 16-bit signed
// little-endian, as the format has it.

#include <cstdint>
#include <span>
#include <vector>

namespace tools::synth {

// The bytes of a WAV file holding `samples` (in [-1, 1]; values beyond are
// clipped) at `rate` hertz and `bits` 8 or 16. Raises morv::Error for another
// sample size or a file too large for the format.
std::vector<uint8_t> encodeWav(std::span<const double> samples, int rate, int bits);

} // namespace tools::synth
