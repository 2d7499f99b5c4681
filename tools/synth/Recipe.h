#pragma once

// A sound recipe: the output format and the layers that are rendered and mixed.
// The text format is described at the top of main.cpp.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tools::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise, Brown };

// How a breakpoint curve moves from one point to the next.
enum class Glide { Linear, Exponential, Step };

struct Point {
    double time = 0;  // seconds from the layer's start
    double value = 0; // hertz for pitch and cut-off curves
};

// A value over time: constant before the first point and after the last one.
struct Curve {
    std::vector<Point> points;
    Glide glide = Glide::Exponential;

    bool empty() const { return points.empty(); }
    double at(double time) const;
};

// Attack, decay, sustain level and release; `curve` > 1 bends every segment
// toward an exponential-like shape (the level is raised to that power).
struct Envelope {
    double attack = 0.002;
    double decay = 0;
    double sustain = 1;
    double release = 0.01;
    double curve = 1;

    double at(double time, double length) const;
};

struct Vibrato {
    double rate = 0;  // hertz
    double depth = 0; // fraction of the frequency
};

struct Layer {
    Wave wave = Wave::Sine;
    double start = 0;
    double length = 0;
    Curve freq;        // pitch; for noise the sample-and-hold rate (empty: every sample)
    double duty = 0.5; // square only
    Vibrato vibrato;
    Envelope env;
    Curve lowpass;  // empty: no filter
    Curve highpass; // empty: no filter
    double gain = 1;
};

struct Recipe {
    int rate = 44100;
    int bits = 8;
    double duration = 0;
    uint64_t seed = 1;
    double peak = 0.9; // the mix is scaled so its largest sample has this level
    double fadeIn = 0.001;
    double fadeOut = 0.01;
    std::vector<Layer> layers;

    // Number of samples that `duration` gives at `rate`.
    size_t sampleCount() const;
};

inline constexpr double MAX_DURATION = 10;
// The work a recipe may ask for: its layers, and the samples rendered, the
// sound's samples once for each layer (about half a second of work at most).
inline constexpr size_t MAX_LAYERS = 64;
inline constexpr size_t MAX_LAYER_SAMPLES = size_t{1} << 24;
// A recipe file is read only this far (morv/tools/BoundedFile.h).
inline constexpr int64_t MAX_RECIPE_BYTES = int64_t{1} << 20;

// Reads a recipe from its JSON text; raises morv::Error naming the faulty field.
Recipe parseRecipe(std::string_view text);

} // namespace tools::synth
