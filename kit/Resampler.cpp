/*
 * Resamples 16-bit mono or stereo to the output rate by linear interpolation, advancing a 32.32
 * fixed-point source position by one step per output frame.
 */
#include "kit/Resampler.h"

namespace kit {

std::int64_t convertedFrames(std::int64_t frames, int rate) {
    // Adds half the rate to round: 1 frame at 48000 Hz gives (44100 + 24000) / 48000 = 1.
    return (frames * Pcm::RATE + rate / 2) / rate;
}

Pcm toOutputFormat(std::span<const std::int16_t> samples, int channels, int rate) {
    const std::int64_t inFrames = static_cast<std::int64_t>(samples.size()) / channels;
    const std::int64_t outFrames = convertedFrames(inFrames, rate);
    Pcm pcm;
    pcm.samples.resize(static_cast<std::size_t>(outFrames) * Pcm::CHANNELS);
    // Also covers empty input, for which the clamp below would index frame -1.
    if (outFrames == 0) {
        return pcm;
    }
    auto at = [&](std::int64_t frame, int side) -> std::int32_t {
        return samples[static_cast<std::size_t>(frame * channels + (channels == 2 ? side : 0))];
    };
    // Source position of each output frame in 32.32 fixed point.
    const std::uint64_t step = (static_cast<std::uint64_t>(rate) << 32) / Pcm::RATE;
    std::uint64_t position = 0;
    std::int16_t* out = pcm.samples.data();
    // At 22050 Hz the step is 2^31, half a source frame: output frame 1 sits at frame 0 with
    // fraction one half, the midpoint of frames 0 and 1.
    for (std::int64_t i = 0; i < outFrames; ++i, position += step) {
        const auto frame = static_cast<std::int64_t>(position >> 32);
        const auto fraction = static_cast<std::int64_t>(position & 0xFFFFFFFFu);
        // Rounding can carry the position past the last frame; both indices then hold at the last
        // one.
        const std::int64_t first = frame < inFrames ? frame : inFrames - 1;
        const std::int64_t next = first + 1 < inFrames ? first + 1 : first;
        for (int side = 0; side < Pcm::CHANNELS; ++side) {
            const std::int64_t a = at(first, side);
            const std::int64_t b = at(next, side);
            *out++ = static_cast<std::int16_t>(a + (((b - a) * fraction) >> 32));
        }
    }
    return pcm;
}

} // namespace kit
