#pragma once

// One-pole low-pass filter; its complement is the matching high-pass.

#include <cmath>
#include <numbers>

namespace tools::synth {

class OnePole {
public:
    double lowpass(double x, double cutoff, int rate) {
        double a = 1 - std::exp(-2 * std::numbers::pi * cutoff / rate);
        y_ += a * (x - y_);
        return y_;
    }

    double highpass(double x, double cutoff, int rate) { return x - lowpass(x, cutoff, rate); }

private:
    double y_ = 0;
};

} // namespace tools::synth
