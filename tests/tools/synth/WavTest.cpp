/*
 * Checks encodeWav by parsing its output with the separate reader in WavReader.h. Each test
 * compares the header fields, the sample values, the padding and the RIFF size against the WAV
 * layout, and also checks that unsupported settings raise morv::Error.
 */
#include "tools/synth/Wav.h"

#include "tests/tools/synth/WavReader.h"

#include "morv/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tools::synth::encodeWav;

// These levels cover both full-scale ends, the halfway points, levels above 1 and below -1, and
// NaN.
const std::vector<double> LEVELS{-1, -0.5, 0, 0.5, 1, 1.5, -3, NAN};

// At 8 bits a sample is 128 plus the level times 127, rounded away from zero. So -0.5 gives 128 -
// 64 = 64, and 0.5 gives 128 + 64 = 192.
TEST(Wav, EightBitSamplesAreUnsignedAroundSilence128) {
    auto bytes = encodeWav(LEVELS, 44100, 8);
    auto wav = synth_test::readWav(bytes);
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 44100u);
    // One channel of one byte per sample makes the byte rate equal to the sample rate.
    EXPECT_EQ(wav.byteRate, 44100u);
    EXPECT_EQ(wav.blockAlign, 1);
    EXPECT_EQ(wav.bits, 8);
    // Out-of-range levels clip; NaN is silence.
    EXPECT_EQ(wav.samples, (std::vector<int>{1, 64, 128, 192, 255, 255, 1, 128}));
    // The RIFF size leaves out the 8 bytes of the "RIFF" tag and the size field itself.
    EXPECT_EQ(wav.riffSize + 8, bytes.size());
}

TEST(Wav, SixteenBitSamplesAreSignedLittleEndian) {
    auto bytes = encodeWav(LEVELS, 22050, 16);
    auto wav = synth_test::readWav(bytes);
    EXPECT_EQ(wav.rate, 22050u);
    // 22050 samples a second times 2 bytes each gives 44100.
    EXPECT_EQ(wav.byteRate, 44100u);
    EXPECT_EQ(wav.blockAlign, 2);
    EXPECT_EQ(wav.bits, 16);
    // Levels are scaled by 32767, so -1 gives -32767 and never -32768. ±0.5 (±16383.5) is expected
    // as ±16384.
    EXPECT_EQ(wav.samples, (std::vector<int>{-32767, -16384, 0, 16384, 32767, 32767, -32767, 0}));
    EXPECT_EQ(bytes[44], 0x01); // -32767 = 0x8001, low byte first
    EXPECT_EQ(bytes[45], 0x80);
    EXPECT_EQ(wav.riffSize + 8, bytes.size());
}

TEST(Wav, OddDataIsPaddedToAnEvenChunkOutsideTheDataSize) {
    // Three one-byte samples make an odd data size. The expected file is 44 + 3 + 1 pad byte = 48,
    // and riffSize is 40, while the data size stays 3.
    auto bytes = encodeWav(std::vector<double>{0, 0, 0}, 44100, 8);
    auto wav = synth_test::readWav(bytes);
    EXPECT_EQ(wav.samples.size(), 3u);
    EXPECT_EQ(bytes.size(), 44u + 4);
    EXPECT_EQ(wav.riffSize, 36u + 4);
}

TEST(Wav, UnsupportedFormatsAreRefused) {
    std::vector<double> one{0};
    EXPECT_THROW(encodeWav(one, 44100, 24), morv::Error);
    EXPECT_THROW(encodeWav(one, 0, 8), morv::Error);
}

} // namespace
