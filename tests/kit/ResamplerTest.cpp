/*
 * Tests conversion of 16-bit PCM at any rate to the 44100 Hz stereo output format. It checks the
 * output frame count for several rates and the interpolated values for a half-rate mono sound.
 */
#include "kit/Resampler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit::Pcm;

// Frames scale by 44100 / rate, so 480 at 48000 gives 441 and 1000 at 11025 gives 4000. A single
// frame at 88200 would be half a frame, yet it still gives one. Each case is checked both on
// convertedFrames and on a real conversion.
TEST(Resampler, ConvertedLengthFollowsTheRate) {
    struct Case {
        std::int64_t frames;
        int rate;
        std::int64_t expected;
    };
    for (const Case& c : {Case{1000, 22050, 2000}, Case{1000, 11025, 4000}, Case{1000, 44100, 1000},
                          Case{480, 48000, 441}, Case{0, 22050, 0}, Case{1, 88200, 1}}) {
        EXPECT_EQ(kit::convertedFrames(c.frames, c.rate), c.expected)
            << c.frames << " @ " << c.rate;
        const std::vector<std::int16_t> samples(static_cast<std::size_t>(c.frames), 100);
        EXPECT_EQ(kit::toOutputFormat(samples, 1, c.rate).frames(), c.expected);
    }
}

// Each mono value is copied to both channels, giving six output frames from three: 0, 500, 1000,
// 0, -1000, -1000.
TEST(Resampler, HalfRateMonoInterpolatesBetweenSamplesOnBothSides) {
    const std::vector<std::int16_t> samples{0, 1000, -1000};
    const Pcm pcm = kit::toOutputFormat(samples, 1, 22050);
    // Each source frame, then the point halfway to the next; the last holds.
    EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{0, 0, 500, 500, 1000, 1000, 0, 0, -1000,
                                                      -1000, -1000, -1000}));
}

TEST(Resampler, SameRateStereoIsCopied) {
    const std::vector<std::int16_t> samples{1, -2, 32767, -32768};
    EXPECT_EQ(kit::toOutputFormat(samples, 2, 44100).samples, samples);
}

} // namespace
