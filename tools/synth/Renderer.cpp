/*
 * Renders a recipe to samples. render makes a zeroed buffer of sampleCount samples, and addLayer
 * adds each layer into it in order, each with its own oscillator, filters and noise seed. Layers
 * read their curves and envelope at times measured from their own start. The sum is faded with
 * raised-cosine ramps at both ends and scaled so its largest absolute sample equals recipe.peak.
 * renderWav hands the result to encodeWav.
 */
#include "tools/synth/Renderer.h"

#include "tools/synth/OnePole.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::synth {

namespace {

void addLayer(const Layer& layer, size_t index, const Recipe& recipe, std::vector<double>& mix) {
    // Each layer draws its own noise stream, so editing one layer leaves the
    // noise of the others as it was.
    Oscillator osc(layer.wave, layer.duty, recipe.seed ^ (0x9E3779B97F4A7C15ull * (index + 1)));
    OnePole low;
    OnePole high;
    auto first = static_cast<size_t>(std::lround(layer.start * recipe.rate));
    auto count = static_cast<size_t>(std::lround(layer.length * recipe.rate));
    // The mix.size() bound drops any samples that rounding of start and length pushes past the
    // buffer's end.
    for (size_t k = 0; k < count && first + k < mix.size(); ++k) {
        // t is seconds from the layer's start, the time base of the layer's curves and envelope.
        double t = static_cast<double>(k) / recipe.rate;
        double freq = layer.freq.at(t);
        if (layer.vibrato.depth > 0) {
            freq *=
                1 + layer.vibrato.depth * std::sin(2 * std::numbers::pi * layer.vibrato.rate * t);
        }
        double v = osc.next(freq, recipe.rate);
        // Each filter keeps its state from sample to sample, so both live outside the loop. The
        // low-pass runs before the high-pass.
        if (!layer.lowpass.empty()) {
            v = low.lowpass(v, layer.lowpass.at(t), recipe.rate);
        }
        if (!layer.highpass.empty()) {
            v = high.highpass(v, layer.highpass.at(t), recipe.rate);
        }
        mix[first + k] += v * layer.env.at(t, layer.length) * layer.gain;
    }
}

// Raised-cosine ramp from 0 (position 0) to 1 (position `length`).
double ramp(size_t position, size_t length) {
    // length is never 0 here: the loops below call this only with position < length.
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(position) / length);
}

} // namespace

std::vector<double> render(const Recipe& recipe) {
    std::vector<double> mix(recipe.sampleCount(), 0.0);
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        addLayer(recipe.layers[i], i, recipe, mix);
    }
    size_t n = mix.size();
    // Both fades are capped at the sound's length. E.g. fade_in 0.001 at 44100 Hz spans 44
    // samples, the first multiplied by ramp(0) = 0.
    auto fadeIn = std::min(n, static_cast<size_t>(std::lround(recipe.fadeIn * recipe.rate)));
    auto fadeOut = std::min(n, static_cast<size_t>(std::lround(recipe.fadeOut * recipe.rate)));
    for (size_t k = 0; k < fadeIn; ++k) {
        mix[k] *= ramp(k, fadeIn);
    }
    // The last sample is silent, whatever the layers left ringing.
    for (size_t j = 0; j < fadeOut; ++j) {
        mix[n - 1 - j] *= ramp(j, fadeOut);
    }
    double peak = 0;
    for (double v : mix) {
        peak = std::max(peak, std::abs(v));
    }
    // An all-silent mix stays at zero rather than being divided by zero. Any other mix is scaled
    // up or down so that its largest absolute value is exactly recipe.peak.
    if (peak > 0) {
        for (double& v : mix) {
            v *= recipe.peak / peak;
        }
    }
    return mix;
}

std::vector<uint8_t> renderWav(const Recipe& recipe) {
    return encodeWav(render(recipe), recipe.rate, recipe.bits);
}

} // namespace tools::synth
