#pragma once

// A seeded source of noise, the same on every platform and compiler (the
// standard library's distributions are not), so regenerated sounds are identical.

#include <cstdint>

namespace tools::synth {

class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double white();

    // White noise through a leaky integrator: most of its energy lies low,
    // roughly at the level of white noise.
    double brown();

private:
    uint64_t state_;
    double brown_ = 0;
};

} // namespace tools::synth
