#pragma once

// One voice's wave generator: a phase accumulator for the tones (square and saw
// band-limited at their edges so high notes do not alias into hiss) and the
// noise generators, white noise optionally held for a number of samples so that
// its "pitch" can sweep.

#include "tools/synth/Noise.h"
#include "tools/synth/Recipe.h"

namespace tools::synth {

class Oscillator {
public:
    Oscillator(Wave wave, double duty, uint64_t seed) : wave_(wave), duty_(duty), noise_(seed) {}

    // The next sample, in [-1, 1] give or take the edge smoothing. `freq` is the
    // pitch of a tone, or for white noise its sample-and-hold rate (0: a new
    // value every sample); brown noise ignores it.
    double next(double freq, int rate);

private:
    Wave wave_;
    double duty_;
    Noise noise_;
    double phase_ = 0;
    double held_ = 0;
    bool holding_ = false;
};

} // namespace tools::synth
