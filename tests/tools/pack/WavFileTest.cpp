/*
 * Checks that WavFile::parse turns RIFF WAVE bytes, built by the fixture's wav(format tag,
 * channels, rate, bits, data), into channels, rate, bits per sample, signed sample bytes and a
 * frame count, or throws a message prefixed with the given file name. The first four tests feed it
 * well-formed files, including one with an extra chunk and one in the extensible format. The last
 * checks each refusal's exact text through errorOf.
 */
#include "tools/pack/WavFile.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/PackFixture.h"

#include <gtest/gtest.h>

namespace {

using romtool::WavFile;
using test::errorOf;
using test::pack::wav;

TEST(WavFile, TurnsUnsigned8BitSamplesIntoSigned) {
    // Unsigned 8-bit samples become signed by flipping the top bit: 0x00 becomes 0x80 (-128), 0x80
    // becomes 0x00 and 0xFF becomes 0x7F.
    const WavFile w = WavFile::parse(wav(1, 1, 44100, 8, {0x00, 0x7F, 0x80, 0x81, 0xFF}), "a.wav");
    EXPECT_EQ(w.channels(), 1);
    EXPECT_EQ(w.rate(), 44100);
    EXPECT_EQ(w.bitsPerSample(), 8);
    // -128, -1, 0, 1, 127 as two's complement bytes
    EXPECT_EQ(w.samples(), (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x01, 0x7F}));
    // Frames are data bytes over channels times bytes per sample: 5 / (1 × 1) = 5.
    EXPECT_EQ(w.frames(), 5u);
}

TEST(WavFile, KeepsSigned16BitStereoSamplesAsTheyAre) {
    // Read little-endian, these are four 16-bit samples: 0x8001, 0x7FFF, 0x0000 and 0x1234.
    const std::vector<uint8_t> data{0x01, 0x80, 0xFF, 0x7F, 0x00, 0x00, 0x34, 0x12};
    const WavFile w = WavFile::parse(wav(1, 2, 22050, 16, data), "a.wav");
    EXPECT_EQ(w.channels(), 2);
    EXPECT_EQ(w.rate(), 22050);
    EXPECT_EQ(w.bitsPerSample(), 16);
    EXPECT_EQ(w.samples(), data);
    // 8 bytes / (2 channels × 2 bytes) = 2 frames.
    EXPECT_EQ(w.frames(), 2u);
}

TEST(WavFile, SkipsOtherChunksAndTheirPadding) {
    std::vector<uint8_t> bytes = wav(1, 1, 8000, 8, {0x80});
    // Insert an odd-sized "LIST" chunk (3 bytes + 1 pad) before "fmt ".
    const std::vector<uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 12 is just past "RIFF", its size and "WAVE", so the parser must step over the 3 bytes
    // and the pad byte to find "fmt " aligned.
    bytes.insert(bytes.begin() + 12, list.begin(), list.end());
    EXPECT_EQ(WavFile::parse(bytes, "a.wav").samples(), (std::vector<uint8_t>{0x00}));
}

TEST(WavFile, AcceptsExtensiblePcm) {
    std::vector<uint8_t> bytes = wav(0xFFFE, 1, 8000, 16, {0x10, 0x00});
    // Grow "fmt " to 40 bytes: cbSize 22, valid bits, channel mask, PCM sub-format.
    const std::vector<uint8_t> extension{22,   0,    16,   0,    4,    0,    0,    0,
                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // Offset 36 is 12 + 8 for the "fmt " header + 16 for its basic body, so the extension lands at
    // the end of that body.
    bytes.insert(bytes.begin() + 36, extension.begin(), extension.end());
    // Byte 16 is the low byte of the "fmt " chunk size, raised from 16 to 40 to cover the
    // extension.
    bytes[16] = 40;
    EXPECT_EQ(WavFile::parse(bytes, "a.wav").samples(), (std::vector<uint8_t>{0x10, 0x00}));
}

TEST(WavFile, RefusesWhatTheCartridgeCannotHold) {
    std::vector<uint8_t> cut = wav(1, 1, 8000, 8, {1, 2, 3, 4});
    // Dropping 2 of the 4 declared data bytes makes the data chunk claim more than the file holds.
    cut.resize(cut.size() - 2);
    std::vector<uint8_t> noData = wav(1, 1, 8000, 8, {});
    // With no samples the data chunk is last and only its 8-byte header, so this removes it
    // entirely.
    noData.resize(noData.size() - 8);
    std::vector<uint8_t> extensibleFloat = wav(0xFFFE, 1, 8000, 32, {0, 0, 0, 0});
    // This differs from the PCM extension above only in its first sub-format byte, 3 instead of 1,
    // which the parser reports as IEEE float.
    const std::vector<uint8_t> floatExtension{22,   0,    32,   0,    4,    0,    0,    0,
                                              0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                              0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    extensibleFloat.insert(extensibleFloat.begin() + 36, floatExtension.begin(),
                           floatExtension.end());
    extensibleFloat[16] = 40;
    std::vector<uint8_t> badBlock = wav(1, 2, 8000, 16, {0, 0, 0, 0});
    // Byte 32 is the block alignment, 12 bytes into the "fmt " body at 20; two 16-bit channels
    // need 4.
    badBlock[32] = 2;
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {
        {{'R', 'I', 'F', 'F'}, "a.wav: not a RIFF WAVE file"},
        {wav(1, 3, 8000, 8, {0, 0, 0}), "a.wav: 3 channels; only mono and stereo are supported"},
        {wav(1, 6, 8000, 16, {}), "a.wav: 6 channels; only mono and stereo are supported"},
        {wav(3, 1, 8000, 32, {0, 0, 0, 0}),
         "a.wav: unsupported sample format (IEEE float); use 8-bit or 16-bit PCM"},
        {wav(2, 1, 8000, 4, {0}),
         "a.wav: unsupported sample format (ADPCM); use 8-bit or 16-bit PCM"},
        {wav(1, 1, 8000, 24, {0, 0, 0}),
         "a.wav: unsupported sample format (24-bit PCM); use 8-bit or 16-bit PCM"},
        {extensibleFloat, "a.wav: unsupported sample format (IEEE float); use 8-bit or 16-bit PCM"},
        {wav(1, 1, 0, 8, {0}), "a.wav: invalid sample rate 0"},
        {badBlock, "a.wav: block alignment 2 does not match 2 channels of 16 bits"},
        {wav(1, 2, 8000, 16, {0, 0, 0}),
         "a.wav: the data chunk does not hold a whole number of sample frames"},
        {cut, "a.wav: the \"data\" chunk is cut short"},
        {noData, "a.wav: no data chunk"},
    };
    for (const Case& c : cases) {
        // errorOf runs the parse and yields the thrown message; streaming c.error names the
        // failing case.
        EXPECT_EQ(errorOf([&] { WavFile::parse(c.bytes, "a.wav"); }), c.error) << c.error;
    }
}

} // namespace
