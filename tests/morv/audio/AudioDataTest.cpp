/*
 * Checks that AudioData decodes interleaved, little-endian, signed PCM bytes at a given channel
 * count and bit width, and that its streams step through whole frames. A float sample is the
 * integer divided by 2^(bits - 1), so each width maps onto -1 up to just below 1. Bytes per sample
 * is the bit width divided by 8, rounded down. Reads past the bytes raise an end-of-input error
 * that gives the byte offset.
 */
#include "morv/audio/AudioData.h"

#include "morv/audio/AudioDataStream.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

namespace {

using morv::audio::AudioData;
using morv::tools::Bytes;
using test::errorOf;

// A one-channel, 44100 Hz helper that takes ownership of the bytes.
AudioData mono(int32_t bps, Bytes bytes) {
    return AudioData(1, 44100, bps, std::make_shared<Bytes>(std::move(bytes)));
}

TEST(AudioData, SignedSamplesAtEveryWidth) {
    struct Case {
        int32_t bps;
        Bytes bytes;
        int32_t sample;
        double value;
    };
    const Case cases[] = {
        {8, {0x80}, -128, -1.0},
        {8, {0x7F}, 127, 0.9921875},
        {8, {0xFF}, -1, -0.0078125},
        {8, {0x00}, 0, 0.0},
        {16, {0x00, 0x80}, -32768, -1.0},
        {16, {0xFF, 0x7F}, 32767, 1.0 - 0x1p-15},
        {24, {0x00, 0x00, 0x80}, -8388608, -1.0},
        {24, {0xFF, 0xFF, 0x7F}, 8388607, 1.0 - 0x1p-23},
        {32, {0x00, 0x00, 0x00, 0x80}, INT32_MIN, -1.0},
        {32, {0xFF, 0xFF, 0xFF, 0x7F}, INT32_MAX, 1.0 - 0x1p-31},
        {12, {0x55, 0x55}, 0, 0.0},
    };
    for (const Case& c : cases) {
        const AudioData data = mono(c.bps, c.bytes);
        EXPECT_EQ(data.getSampleInt(0, 0), c.sample) << c.bps << " bits";
        EXPECT_EQ(data.getSampleFloat(0, 0), c.value) << c.bps << " bits";
    }
}

TEST(AudioData, LengthCountsWholeFrames) {
    struct Case {
        int32_t channels;
        int32_t bps;
        size_t bytes;
        int32_t length;
    };
    const Case cases[] = {
        {1, 16, 5, 2},                                             // the fifth byte is never read
        {2, 16, 8, 2}, {2, 8, 3, 1}, {1, 24, 9, 3}, {1, 12, 4, 4}, // 12 bits: one byte each
        {1, 16, 0, 0}, {1, 4, 8, 0},                               // below 8 bits: none
        {0, 16, 8, 0},
    };
    for (const Case& c : cases) {
        AudioData data(c.channels, 8000, c.bps, std::make_shared<Bytes>(c.bytes));
        EXPECT_EQ(data.length(), c.length) << c.channels << " ch, " << c.bps << " bits";
    }
    // Missing data counts as empty.
    EXPECT_EQ(AudioData(1, 8000, 8, nullptr).length(), 0);
}

TEST(AudioData, ReadsPastTheSamplesRaiseEndOfInput) {
    const AudioData data = mono(16, {0x01, 0x00, 0x02});
    // A 16-bit read at offset 2 needs bytes 2 and 3, but only byte 2 exists.
    EXPECT_EQ(errorOf([&] { data.getSampleInt(0, 1); }), "Eof reading a sample at offset 2");
    EXPECT_EQ(errorOf([&] { data.getSampleInt(0, 5); }), "Eof reading a sample at offset 3")
        << "a position past the end reads at the end";
    // The bytes 0x01, 0x00 read as 1.
    EXPECT_EQ(data.getSampleInt(-1, 0), 1) << "a negative position reads from 0";
}

TEST(AudioDataStream, YieldsOneRecordPerFrame) {
    // Stereo 8-bit frames (L0, R0) = (64, -64), (L1, R1) = (-128, 127).
    AudioData data(2, 22050, 8, std::make_shared<Bytes>(Bytes{0x40, 0xC0, 0x80, 0x7F}));
    // Two independent streams over the same data.
    auto a = data.iterator();
    auto b = data.iterator();
    EXPECT_EQ(a.numChannels(), 2);
    EXPECT_EQ(a.sampleRate(), 22050);
    EXPECT_EQ(a.numSamples(), 2);

    // Read alternately: each stream keeps its own position.
    ASSERT_TRUE(a.hasNext());
    auto a0 = a.next();
    auto b0 = b.next();
    auto a1 = a.next();
    auto b1 = b.next();
    EXPECT_EQ(a0.key, 0);
    EXPECT_EQ(a0.value, (std::vector<double>{0.5, -0.5}));
    EXPECT_EQ(a1.key, 1);
    EXPECT_EQ(a1.value, (std::vector<double>{-1.0, 127.0 / 128}));
    EXPECT_EQ(b0.value, a0.value);
    EXPECT_EQ(b1.value, a1.value);
    EXPECT_FALSE(a.hasNext());
    // Reading past the last frame raises at byte offset 4, the end of the data.
    EXPECT_EQ(errorOf([&] { a.next(); }), "Eof reading a sample at offset 4");
}

TEST(AudioDataStream, EmptyDataHasNoFrames) {
    const AudioData data = mono(16, {});
    // No bytes means no frames, so hasNext is false from the start.
    EXPECT_FALSE(data.iterator().hasNext());
}

} // namespace
