#include "morv/openfl/AudioBuffer.h"

#include "morv/Error.h"
#include "morv/audio/AudioData.h"
#include "morv/audio/AudioDataStream.h"
#include "tests/support/ExpectError.h"
#include "tests/support/FrameStream.h"
#include "tests/support/HeadlessApp.h"

#include "kit/Sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using morv::openfl::AudioBuffer;
using test::FrameStream;

// The samples as the little-endian bytes of 16-bit integers.
std::vector<uint8_t> bytesOf(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return bytes;
}

class AudioBufferTest : public ::testing::Test {
protected:
    test::HeadlessApp app; // the kit makes sounds only with a backend
};

TEST_F(AudioBufferTest, MonoValuesBecome16BitSamples) {
    FrameStream stream({{0}, {0.5}, {-1}}, 22050);
    EXPECT_EQ(bytesOf(AudioBuffer::toSamples(stream, 1, 3)),
              (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0x3F, 0x01, 0x80}));
}

TEST_F(AudioBufferTest, ValuesScaleBy32767TruncatedTowardZero) {
    // 16-bit cartridge samples v, read as v / 32768, come out one step closer to 0.
    FrameStream stream({{1}, {-0.5}, {32767 / 32768.0}, {1 / 32768.0}, {-1 / 32768.0}, {-1}});
    EXPECT_EQ(AudioBuffer::toSamples(stream, 1, 6),
              (std::vector<int16_t>{32767, -16383, 32766, 0, 0, -32767}));
}

TEST_F(AudioBufferTest, TheKitSoundHoldsTheFramesAndChannels) {
    FrameStream mono({{0}, {0.5}, {-1}}, 44100);
    AudioBuffer monoBuffer(mono);
    EXPECT_EQ(monoBuffer.numChannel(), 1);
    EXPECT_EQ(monoBuffer.numSamples(), 3);
    EXPECT_EQ(monoBuffer.sampleRate(), 44100);
    ASSERT_NE(monoBuffer.sound(), nullptr);
    EXPECT_EQ(monoBuffer.sound()->numChannels(), 1);
    EXPECT_EQ(monoBuffer.sound()->numFrames(), 3);
    // At the output rate a mono sample goes to both sides unchanged.
    EXPECT_EQ(monoBuffer.sound()->pcm()->samples,
              (std::vector<int16_t>{0, 0, 16383, 16383, -32767, -32767}));

    FrameStream stereo = FrameStream::constant(1000, 2, 0.25, 22050);
    AudioBuffer stereoBuffer(stereo);
    EXPECT_EQ(stereoBuffer.numChannel(), 2);
    EXPECT_EQ(stereoBuffer.sound()->numChannels(), 2);
    EXPECT_EQ(stereoBuffer.sound()->numFrames(), 1000);
    EXPECT_EQ(stereoBuffer.sound()->sampleRate(), 22050);
}

TEST_F(AudioBufferTest, StereoFramesStaySideBySide) {
    FrameStream stream({{0.5, -0.5}, {1, 0}});
    EXPECT_EQ(AudioBuffer::toSamples(stream, 2, 2),
              (std::vector<int16_t>{16383, -16383, 32767, 0}));
}

TEST_F(AudioBufferTest, OnlyMonoAndStereo) {
    FrameStream stream = FrameStream::constant(4, 3, 0.5);
    EXPECT_MORV_ERROR(AudioBuffer{stream}, "Only mono and stereo are supported");
    EXPECT_TRUE(stream.hasNext()); // refused before anything is read
}

TEST_F(AudioBufferTest, TheKitsErrorsPassOn) {
    FrameStream noRate({{0.5}}, 0);
    EXPECT_THROW(AudioBuffer{noRate}, kit::Error);
}

TEST_F(AudioBufferTest, TheSampleCountIsWhatTheStreamClaims) {
    // Values past numChannel x numSamples are dropped, missing ones are 0.
    FrameStream longer({{0.5}, {0.5}, {0.5}}, 44100, 1, 2);
    EXPECT_EQ(AudioBuffer::toSamples(longer, 1, 2), (std::vector<int16_t>{16383, 16383}));
    FrameStream shorter({{0.5}}, 44100, 1, 3);
    EXPECT_EQ(AudioBuffer::toSamples(shorter, 1, 3), (std::vector<int16_t>{16383, 0, 0}));
}

TEST_F(AudioBufferTest, NoChannelsGiveAnEmptySound) {
    for (int32_t channels : {0, -2}) {
        morv::audio::AudioData data(channels, 44100, 16, nullptr);
        morv::audio::AudioDataStream stream = data.iterator();
        AudioBuffer buffer(stream);
        EXPECT_EQ(buffer.numChannel(), channels);
        ASSERT_NE(buffer.sound(), nullptr);
        EXPECT_EQ(buffer.sound()->numFrames(), 0);
    }
    FrameStream claims({}, 44100, 0, 100);
    EXPECT_EQ(AudioBuffer(claims).sound()->numFrames(), 0);
}

} // namespace
