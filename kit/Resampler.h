#pragma once

// Conversion of a sound into the output format once, when it is loaded:
// interleaved signed 16-bit stereo at 44,100 frames per second, by linear
// interpolation. The mixer then only adds samples.

#include <cstdint>
#include <span>
#include <vector>

namespace kit {

// Samples in the output format.
struct Pcm {
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;

    std::vector<std::int16_t> samples;

    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / CHANNELS; }
};

// The number of output frames for frames at rate: frames * RATE / rate, rounded
// to the nearest.
std::int64_t convertedFrames(std::int64_t frames, int rate);

// Converts interleaved samples of 1 or 2 channels at rate (> 0); a mono sample
// goes to both sides. The caller checks the channel count, the rate and the
// length.
Pcm toOutputFormat(std::span<const std::int16_t> samples, int channels, int rate);

} // namespace kit
