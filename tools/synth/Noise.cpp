/*
 * Deterministic noise: a splitmix64 step turns the 64-bit state into uniform doubles, and brown
 * noise leaks and integrates those draws.
 */
#include "tools/synth/Noise.h"

namespace tools::synth {

double Noise::white() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits times 2^-52 span [0, 2); subtracting 1 gives [-1, 1).
    return static_cast<double>(z >> 11) * 0x1.0p-52 - 1;
}

double Noise::brown() {
    brown_ = (brown_ + 0.02 * white()) / 1.02;
    return brown_ * 3.5;
}

} // namespace tools::synth
