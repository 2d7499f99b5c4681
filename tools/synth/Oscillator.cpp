/*
 * Generates one sample per call from a phase in [0, 1). Each call returns the wave at the current
 * phase, then advances the phase by freq/rate and wraps it. Square and saw subtract polyBLEP
 * corrections at their jumps. Noise draws a new held value whenever the phase wraps.
 */
#include "tools/synth/Oscillator.h"

#include <cmath>
#include <numbers>

namespace tools::synth {

namespace {

// Polynomial correction of a unit step at phase 0 for a phase advancing by dt.
double polyBlep(double t, double dt) {
    // Within one step after the jump, t is rescaled to [0, 1) and the correction rises from -1 to
    // 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

} // namespace

double Oscillator::next(double freq, int rate) {
    double dt = freq / rate;
    double v = 0;
    switch (wave_) {
    case Wave::Sine:
        v = std::sin(2 * std::numbers::pi * phase_);
        break;
    case Wave::Square: {
        v = phase_ < duty_ ? 1 : -1;
        v += polyBlep(phase_, dt);
        // Shifting the phase by 1 - duty moves the falling edge at `duty` onto phase 0, so the
        // same correction serves it with the opposite sign.
        v -= polyBlep(std::fmod(phase_ + 1 - duty_, 1.0), dt);
        // A naive pulse averages 2*duty - 1; e.g. duty 0.25 averages -0.5, so 0.5 is added.
        v -= 2 * duty_ - 1; // no offset for narrow pulses either
        break;
    }
    case Wave::Triangle:
        v = 1 - 4 * std::abs(phase_ - 0.5);
        break;
    case Wave::Saw:
        v = 2 * phase_ - 1 - polyBlep(phase_, dt);
        break;
    case Wave::Noise:
        // With no hold rate, each call draws fresh noise and the phase is left alone.
        if (dt <= 0) {
            return noise_.white();
        }
        // The first call, and each call whose step would wrap the phase, draws the next held
        // value.
        if (!holding_ || phase_ + dt >= 1) {
            held_ = noise_.white();
            holding_ = true;
        }
        v = held_;
        break;
    case Wave::Brown:
        // Brown noise returns before the phase update, so its phase never moves.
        return noise_.brown();
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return v;
}

} // namespace tools::synth
