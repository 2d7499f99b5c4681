/*
 * Evaluates recipe values over time. Curve::at interpolates breakpoints, Envelope::at gives the
 * gain of a layer of a given length, and sampleCount turns the duration into samples. The renderer
 * calls the first two once per sample, with time measured from the layer's start.
 */
#include "tools/synth/Recipe.h"

#include <algorithm>
#include <cmath>

namespace tools::synth {

double Curve::at(double time) const {
    if (points.empty()) {
        return 0;
    }
    if (time <= points.front().time) {
        return points.front().value;
    }
    // The first point that lies after `time`; the segment ends there.
    auto next = std::upper_bound(points.begin(), points.end(), time,
                                 [](double t, const Point& p) { return t < p.time; });
    if (next == points.end()) {
        return points.back().value;
    }
    const Point& a = *(next - 1);
    const Point& b = *next;
    double u = (time - a.time) / (b.time - a.time);
    switch (glide) {
    case Glide::Step:
        return a.value;
    case Glide::Linear:
        return a.value + (b.value - a.value) * u;
    case Glide::Exponential:
        break;
    }
    // E.g. from 100 Hz at 0 s to 200 Hz at 1 s, time 0.5 gives 150 linearly but 100 * sqrt(2) ≈
    // 141.4 exponentially.
    return a.value * std::pow(b.value / a.value, u);
}

double Envelope::at(double time, double length) const {
    // Outside [0, length) the layer is silent.
    if (!(time >= 0 && time < length)) {
        return 0;
    }
    double level = sustain;
    if (time < attack) {
        // E.g. attack 0.002 at time 0.001 gives 0.5.
        level = time / attack;
    } else if (time < attack + decay) {
        level = 1 - (1 - sustain) * (time - attack) / decay;
    }
    // The release scales whatever level the earlier stage gave. E.g. length 1 and release 0.01 at
    // time 0.995 halves it.
    if (release > 0 && time > length - release) {
        level *= (length - time) / release;
    }
    // The clamp keeps pow's base within [0, 1].
    return std::pow(std::clamp(level, 0.0, 1.0), curve);
}

size_t Recipe::sampleCount() const {
    // E.g. 0.25 s at 44100 Hz gives 11025 samples.
    return static_cast<size_t>(std::lround(duration * rate));
}

} // namespace tools::synth
