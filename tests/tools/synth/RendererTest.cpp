/*
 * Tests the synth renderer through render, which returns the mixed samples as doubles, and
 * renderWav, whose bytes are read back with the test WAV reader. Recipes are built with
 * parseRecipe. The checks cover the sample count and format, determinism under a seed, scaling of
 * the mix to a 0.9 peak with silent ends, pitch measured by counting zero crossings, and a layer
 * that sounds only inside its window.
 */
#include "tools/synth/Renderer.h"

#include "tests/tools/synth/WavReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using tools::synth::parseRecipe;
using tools::synth::render;
using tools::synth::renderWav;

// Three layers: a swept noise with a decaying envelope, a doubled-gain lowpassed brown noise, and
// a short square, so that both the peak scaling and the seed matter.
const char* NOISY = R"({"rate": 44100, "bits": 8, "duration": 0.25, "seed": 3, "layers": [
    {"wave": "noise", "freq": [[0, 8000], [0.25, 500]], "env": {"decay": 0.2, "sustain": 0}},
    {"wave": "brown", "lowpass": 400, "gain": 2},
    {"wave": "square", "start": 0.05, "length": 0.1, "freq": 300, "duty": 0.25}]})";

// Counts sign changes between neighbouring samples in [from, to); a zero counts as non-negative.
int zeroCrossings(const std::vector<double>& v, size_t from, size_t to) {
    int n = 0;
    for (size_t k = from + 1; k < to; ++k) {
        n += (v[k - 1] < 0) != (v[k] < 0);
    }
    return n;
}

TEST(Renderer, RendersTheRecipesDurationAtItsRateAndFormat) {
    struct Case {
        int rate, bits;
        double duration;
        size_t samples;
    } cases[] = {{44100, 8, 0.25, 11025}, {22050, 16, 0.05, 1103}, {8000, 8, 0.5, 4000}};
    for (const Case& c : cases) {
        auto recipe =
            parseRecipe(R"({"rate": )" + std::to_string(c.rate) + R"(, "bits": )" +
                        std::to_string(c.bits) + R"(, "duration": )" + std::to_string(c.duration) +
                        R"(, "layers": [{"wave": "triangle", "freq": 440}]})");
        auto wav = synth_test::readWav(renderWav(recipe));
        EXPECT_EQ(wav.rate, static_cast<uint32_t>(c.rate));
        EXPECT_EQ(wav.bits, c.bits);
        EXPECT_EQ(wav.samples.size(), c.samples) << c.rate;
    }
}

TEST(Renderer, OutputIsDeterministicAndFollowsTheSeed) {
    auto recipe = parseRecipe(NOISY);
    auto first = renderWav(recipe);
    // Two renders give equal bytes, and a new seed changes them, so the noise draws from the seed.
    EXPECT_EQ(renderWav(recipe), first);
    recipe.seed = 4;
    EXPECT_NE(renderWav(recipe), first);
}

TEST(Renderer, MixIsScaledToItsPeakAndStartsAndEndsSilent) {
    auto recipe = parseRecipe(NOISY);
    auto mix = render(recipe);
    double peak = 0;
    for (double v : mix) {
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_NEAR(peak, 0.9, 1e-12);
    EXPECT_EQ(mix.front(), 0);
    EXPECT_EQ(mix.back(), 0);
    auto wav = synth_test::readWav(renderWav(recipe));
    // 8-bit WAV samples are unsigned with silence at 128, so the mix's silent ends become 128.
    EXPECT_EQ(wav.samples.front(), 128);
    EXPECT_EQ(wav.samples.back(), 128);
}

TEST(Renderer, ToneHasItsPitchAndSweepsAlongItsCurve) {
    // A sine crosses zero twice per period.
    auto steady = render(parseRecipe(R"({"rate": 44100, "bits": 16, "duration": 0.5,
        "layers": [{"wave": "sine", "freq": 1000}]})"));
    // 1000 Hz for 0.5 s is 500 periods, so about 1000 crossings, within 2.
    EXPECT_NEAR(zeroCrossings(steady, 0, steady.size()), 1000, 2);

    auto sweep = render(parseRecipe(R"({"rate": 44100, "bits": 16, "duration": 0.2,
        "layers": [{"wave": "square", "freq": [[0, 2000], [0.2, 500]]}]})"));
    size_t tenth = sweep.size() / 10;
    // 1870 and 535 Hz are the mean frequencies over the first and last 0.02 s of an exponential
    // glide from 2000 to 500 Hz in 0.2 s. The test therefore expects an exponential glide when the
    // recipe names none.
    EXPECT_NEAR(zeroCrossings(sweep, 0, tenth), 2 * 0.02 * 1870, 6);
    EXPECT_NEAR(zeroCrossings(sweep, sweep.size() - tenth, sweep.size()), 2 * 0.02 * 535, 6);
}

TEST(Renderer, LayerSoundsOnlyWithinItsStartAndLength) {
    auto mix = render(parseRecipe(R"({"rate": 10000, "bits": 16, "duration": 0.3,
        "fade_in": 0, "fade_out": 0,
        "layers": [{"wave": "saw", "freq": 200, "start": 0.1, "length": 0.1}]})"));
    auto loud = [&](size_t from, size_t to) {
        return std::any_of(mix.begin() + from, mix.begin() + to, [](double v) { return v != 0; });
    };
    // At 10000 Hz the layer's start of 0.1 and length of 0.1 span samples 1000 to 2000. The fades
    // are 0, so nothing outside that window is touched.
    EXPECT_FALSE(loud(0, 1000));
    EXPECT_TRUE(loud(1000, 2000));
    EXPECT_FALSE(loud(2000, 3000));
}

} // namespace
