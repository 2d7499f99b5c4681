// Feeds arbitrary bytes to synth's recipe parser, and renders the recipes it
// accepts whose work is small (samples times layers), checking what the
// renderer relies on: every field within the range the format states. The
// parser's errors (morv::Error) are the expected outcome of bad input;
// anything else that escapes, a sanitizer report, a leak, an allocation past
// the fuzzer's limit, a recipe out of range or a sample that is not a finite
// number from -1 to 1, is a bug.

#include "morv/Error.h"
#include "tools/synth/Recipe.h"
#include "tools/synth/Renderer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using tools::synth::Curve;
using tools::synth::Recipe;

// Enough to render every accepted recipe the fuzzer finds quickly.
constexpr size_t MAX_RENDERED_WORK = 200'000;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkCurve(const Curve& curve, double length) {
    for (size_t i = 0; i < curve.points.size(); ++i) {
        const auto& p = curve.points[i];
        require(p.time >= 0 && p.time <= length && p.value > 0 && std::isfinite(p.value));
        require(i == 0 || p.time >= curve.points[i - 1].time);
    }
}

void check(const Recipe& recipe) {
    require(recipe.rate >= 8000 && recipe.rate <= 96000);
    require(recipe.bits == 8 || recipe.bits == 16);
    require(recipe.duration > 0 && recipe.duration <= tools::synth::MAX_DURATION);
    require(recipe.peak > 0 && recipe.peak <= 1);
    // A fade left out keeps its default, even past a shorter sound: the
    // renderer clamps it to the samples.
    require(recipe.fadeIn >= 0 && recipe.fadeIn <= tools::synth::MAX_DURATION);
    require(recipe.fadeOut >= 0 && recipe.fadeOut <= tools::synth::MAX_DURATION);
    require(!recipe.layers.empty());
    for (const auto& layer : recipe.layers) {
        require(layer.start >= 0 && layer.length > 0);
        require(layer.start + layer.length <= recipe.duration + 1e-6);
        require(std::isfinite(layer.gain) && std::isfinite(layer.duty));
        checkCurve(layer.freq, layer.length);
        checkCurve(layer.lowpass, layer.length);
        checkCurve(layer.highpass, layer.length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Recipe recipe;
    try {
        recipe = tools::synth::parseRecipe({reinterpret_cast<const char*>(data), size});
    } catch (const morv::Error&) {
        return 0;
    }
    check(recipe);
    if (recipe.sampleCount() * recipe.layers.size() > MAX_RENDERED_WORK) {
        return 0;
    }
    const std::vector<double> samples = tools::synth::render(recipe);
    require(samples.size() == recipe.sampleCount());
    for (const double s : samples) {
        require(std::isfinite(s) && s >= -1 && s <= 1);
    }
    return 0;
}
