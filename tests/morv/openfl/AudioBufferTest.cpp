#include "morv/openfl/AudioBuffer.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/audio/AudioBufferCache.h"
#include "morv/audio/AudioData.h"
#include "morv/audio/AudioDataStream.h"
#include "morv/rom/AssetBudget.h"
#include "morv/rom/AudioChunk.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/RomLimits.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ExpectError.h"
#include "tests/support/FrameStream.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessConsole.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/RomFixtures.h"

#include "kit/Sound.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using morv::openfl::AudioBuffer;
using morv::rom::AudioChunk;
using morv::rom::RomLimits;
using test::FrameStream;
using test::rom::Bytes;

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

// Converting a sound holds at its peak no more than the reader charged for
// it beside its samples, whatever its layout: resampled up from 1 Hz or down
// from 96 kHz, mono or stereo, of any width.
TEST_F(AudioBufferTest, ConvertingTakesNoMoreThanTheReaderCharges) {
    const struct {
        int32_t channels;
        int32_t rate;
        int32_t bps;
        int32_t frames;
    } sounds[] = {
        {1, 1, 8, 300},         {1, 1, 8, 1},          {2, 7, 16, 2100}, {1, 44100, 8, 441000},
        {2, 44100, 16, 441000}, {2, 96000, 16, 96000}, {1, 3, 24, 900},  {2, 11025, 32, 10000},
        {1, 22050, 16, 0},      {0, 44100, 16, 0},
    };
    for (const auto& s : sounds) {
        const auto bytes = static_cast<size_t>(s.frames) * static_cast<size_t>(s.channels) *
                           static_cast<size_t>(s.bps / 8);
        const morv::audio::AudioData data(s.channels, s.rate, s.bps,
                                          std::make_shared<Bytes>(bytes));
        ASSERT_EQ(data.length(), s.frames);
        test::HeapMeter meter;
        morv::audio::AudioDataStream stream = data.iterator();
        const auto buffer = std::make_shared<AudioBuffer>(stream);
        EXPECT_LE(meter.peak(), AudioChunk::convertedBytes(s.channels, s.rate, s.frames))
            << s.channels << " channels at " << s.rate << " Hz, " << s.frames << " frames";
    }
}

// An audio chunk of that name: `frames` zero frames, 8-bit mono at rate.
void appendSound(Bytes& image, const std::string& name, int32_t rate, int32_t frames) {
    test::rom::appendChunk(image, morv::rom::RomChunk::AUDIO, name,
                           test::rom::soundHead(rate, frames), static_cast<size_t>(frames));
}

// The worked example and as many sounds of that rate and length as the
// budget takes, with names of 255 bytes: one more is refused.
Bytes fullOfSounds(int32_t rate, int32_t frames) {
    // The palette's charge, then each sound's.
    const int64_t palette =
        RomLimits::CHUNK_BYTES + RomLimits::NAME_COPIES * 7 + RomLimits::COLOUR_BYTES;
    const int64_t each = RomLimits::CHUNK_BYTES + RomLimits::NAME_COPIES * 255 + frames +
                         AudioChunk::convertedBytes(1, rate, frames);
    const int64_t count = (RomLimits::MAX_ASSET_BYTES - palette) / each;
    Bytes image = test::rom::workedExample();
    const auto append = [&](Bytes& to, int64_t i) {
        std::string name = std::to_string(i);
        name.resize(255, '.');
        appendSound(to, name, rate, frames);
    };
    for (int64_t i = 0; i < count; ++i) {
        append(image, i);
    }
    Bytes more = image;
    append(more, count);
    EXPECT_NE(test::errorOf([&] { morv::rom::RomFlash::fromBytes(more, false); }), "no error")
        << "one more sound, at " << rate << " Hz";
    return image;
}

// The images whose sounds take start-up the most memory that the reader
// accepts: each read and its console started on the platform, which holds
// the decoded assets and the converted sounds within the stated budget.
TEST(AudioBufferStartup, TheWorstAcceptedSoundsConvertWithinTheBudget) {
    const struct {
        const char* image;
        std::function<Bytes()> make;
    } worst[] = {
        {"two sounds of 300 bytes at 1 Hz, five minutes each once converted",
         [] {
             Bytes image = test::rom::workedExample();
             appendSound(image, "a", 1, 300);
             appendSound(image, "b", 1, 300);
             return image;
         }},
        {"sounds of one frame at 1 Hz, as many as the budget takes",
         [] { return fullOfSounds(1, 1); }},
        {"sounds of one frame at 44100 Hz, as many as the budget takes",
         [] { return fullOfSounds(44100, 1); }},
        {"empty sounds, as many as the budget takes", [] { return fullOfSounds(44100, 0); }},
    };
    for (const auto& w : worst) {
        const Bytes image = w.make();
        std::shared_ptr<morv::Rom> rom;
        int64_t held = 0;
        {
            test::HeapMeter reading;
            rom = morv::rom::RomFlash::fromBytes(image, false);
            held = reading.held();
        }
        test::HeapMeter starting;
        test::HeadlessConsole console{rom};
        EXPECT_EQ(console->audioBufferCache->buffers().size(), rom->audio->size()) << w.image;
        EXPECT_LE(held + starting.peak(), RomLimits::MAX_ASSET_BYTES) << w.image;
    }
}

} // namespace
