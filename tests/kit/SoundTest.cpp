/*
 * Tests Sound and SoundChannel on a headless app whose clock runs at 60 frames per second. It
 * covers conversion from PCM and the errors for sounds that cannot be played. It also covers how a
 * channel's position follows the clock, where completion falls among frames, and how stopping
 * suppresses it. It checks the 32-channel limit, the backend's log of sound events and a listener
 * that drops its own channel. The fixture records frames and completions in one ordered list.
 */
#include "kit/Sound.h"

#include "kit/System.h"

#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::Event;
using kit::Sound;
using kit::SoundEvent;
using kit::headless::SoundLogEntry;

// A ramp from 0 to 4900 that repeats every 50 samples, so the data is not silent. frames *
// channels samples, interleaved.
std::shared_ptr<Sound> tone(int frames, int rate, int channels = 1) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>((i % 50) * 100);
    }
    return Sound::fromPCM(samples, channels, rate);
}

// numFrames counts source frames, while pcm() holds the converted ones: 11025 frames at 22050 Hz
// become 22050, which is 500 ms. Stereo at 44100 Hz keeps its 4410 frames, which is 100 ms.
TEST(Sound, ConvertsA22050HzSoundToTwiceTheFrames) {
    const auto sound = tone(11025, 22050);
    EXPECT_EQ(sound->numFrames(), 11025);
    EXPECT_EQ(sound->pcm()->frames(), 22050);
    EXPECT_DOUBLE_EQ(sound->length(), 500);
    const auto stereo = tone(4410, 44100, 2);
    EXPECT_EQ(stereo->pcm()->frames(), 4410);
    EXPECT_DOUBLE_EQ(stereo->length(), 100);
}

// The lambda returns the error text, or "accepted" when no kit::Error is thrown. 400 frames at 1
// Hz is refused as too long, while 200 stereo frames at 8000 Hz are accepted.
TEST(Sound, RejectsWhatItCannotPlay) {
    const std::vector<std::int16_t> samples(400);
    auto message = [&](int channels, int rate) {
        try {
            Sound::fromPCM(samples, channels, rate);
        } catch (const kit::Error& error) {
            return std::string(error.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(message(3, 44100), "Only mono and stereo sounds are supported, not 3 channels");
    EXPECT_EQ(message(0, 44100), "Only mono and stereo sounds are supported, not 0 channels");
    EXPECT_EQ(message(1, 0), "Invalid sample rate 0");
    EXPECT_EQ(message(2, -22050), "Invalid sample rate -22050");
    EXPECT_EQ(message(1, 1), "Sound too long: 400 frames at 1 Hz");
    EXPECT_EQ(message(2, 8000), "accepted");
}

struct SoundFixture : ::testing::Test {
    test::HeadlessApp headless;
    kit::headless::HeadlessBackend& backend = headless.backend;
    // What happened, in order: "frame@<time>" and "complete@<time>".
    std::vector<std::string> order;

    SoundFixture() {
        // Records the timer at each ENTER_FRAME, so completions can be placed relative to frames.
        headless.stage().addEventListener(Event::ENTER_FRAME, [this](const Event&) {
            order.push_back("frame@" + std::to_string(kit::System::getTimer()));
        });
    }

    // Records the named channel's completion with the timer at the moment it is delivered.
    void listen(kit::SoundChannel& channel, const std::string& name) {
        channel.addEventListener(Event::SOUND_COMPLETE, [this, name](const Event&) {
            order.push_back(name + "@" + std::to_string(kit::System::getTimer()));
        });
    }
};

// The completion at 100 ms comes before that frame's ENTER_FRAME and is delivered only once. The
// channel then stops playing with its position held at the 100 ms end.
TEST_F(SoundFixture, CompletionArrivesOnceBetweenFramesAfterTheEnd) {
    // 100 ms; frames at 60 per second run at 0, 16, 33, 50, 66, 83, 100, 116 ms.
    const auto sound = tone(4410, 44100);
    const auto channel = sound->play();
    ASSERT_NE(channel, nullptr);
    listen(*channel, "complete");
    backend.runFrames(8);
    EXPECT_EQ(order,
              (std::vector<std::string>{"frame@0", "frame@16", "frame@33", "frame@50", "frame@66",
                                        "frame@83", "complete@100", "frame@100", "frame@116"}));
    EXPECT_FALSE(channel->playing());
    EXPECT_DOUBLE_EQ(channel->position(), 100);
}

// A start of 250.9 ms reads back as 250. The position then advances with the clock alone, without
// any frames being run: 250 + 400 = 650.
TEST_F(SoundFixture, PositionFollowsTheClockFromTheStartTime) {
    const auto sound = tone(44100, 44100);
    const auto channel = sound->play(250.9);
    EXPECT_DOUBLE_EQ(channel->position(), 250);
    backend.advanceTime(400);
    EXPECT_DOUBLE_EQ(channel->position(), 650);
}

// The early channel is stopped at 33 ms, after two frames. The late one reaches its end during the
// 200 ms advance, but it is stopped before a frame could deliver its completion. So only frames
// are recorded. The log holds two STARTED entries followed by two STOPPED ones.
TEST_F(SoundFixture, AStoppedChannelSendsNoCompletion) {
    const auto sound = tone(4410, 44100);
    const auto stoppedEarly = sound->play();
    const auto stoppedAtTheEnd = sound->play();
    listen(*stoppedEarly, "early");
    listen(*stoppedAtTheEnd, "late");
    backend.runFrames(2);
    stoppedEarly->stop();
    // Both reach their end in the mixer; the second is stopped before its
    // completion is delivered.
    backend.advanceTime(200);
    stoppedAtTheEnd->stop();
    backend.runFrames(3);
    for (const std::string& entry : order) {
        EXPECT_EQ(entry.rfind("frame@", 0), 0u) << entry;
    }
    // Positions count output frames: 1,455 of them by 33 ms.
    EXPECT_NEAR(stoppedEarly->position(), 33, 1000.0 / 44100);
    EXPECT_DOUBLE_EQ(stoppedAtTheEnd->position(), 100);
    ASSERT_EQ(backend.soundLog().size(), 4u);
    EXPECT_EQ(backend.soundLog()[2].kind, SoundEvent::Kind::STOPPED);
    EXPECT_EQ(backend.soundLog()[2].time, 33);
    EXPECT_EQ(backend.soundLog()[3].kind, SoundEvent::Kind::STOPPED);
}

// Stopping one channel frees its slot at once, and the next play takes that slot. After 8 frames
// (116 ms) the 100 ms sounds have completed and their slots are free again.
TEST_F(SoundFixture, ThirtyTwoChannelsPlayAtOnceAndAThirtyThirdIsRefused) {
    const auto sound = tone(4410, 44100);
    std::vector<std::shared_ptr<kit::SoundChannel>> channels;
    for (int i = 0; i < 32; ++i) {
        channels.push_back(sound->play());
        ASSERT_NE(channels.back(), nullptr) << i;
    }
    EXPECT_EQ(sound->play(), nullptr);
    EXPECT_EQ(backend.soundLog().back().kind, SoundEvent::Kind::REFUSED);
    channels[5]->stop();
    EXPECT_NE(sound->play(), nullptr);
    EXPECT_EQ(sound->play(), nullptr);
    // Once the sounds have completed there is room again.
    backend.runFrames(8);
    EXPECT_NE(sound->play(), nullptr);
}

// The sound starts at the second frame, 16 ms. It is 2205 frames at 22050 Hz, which is 100 ms, so
// its completion is logged at 116 ms with position 100. Each entry names the Sound and the
// channel's serial.
TEST_F(SoundFixture, LogsEverySoundWithItsTime) {
    const auto sound = tone(2205, 22050);
    backend.runFrames(1);
    const auto channel = sound->play();
    backend.runFrames(7);
    const std::vector<SoundLogEntry>& log = backend.soundLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, SoundEvent::Kind::STARTED);
    EXPECT_EQ(log[0].time, 16);
    EXPECT_EQ(log[0].sound, sound.get());
    EXPECT_EQ(log[0].channel, channel->serial());
    EXPECT_EQ(log[1].kind, SoundEvent::Kind::COMPLETED);
    EXPECT_EQ(log[1].time, 116);
    EXPECT_DOUBLE_EQ(log[1].position, 100);
}

// During its own completion the listener releases the test's reference to the channel and starts
// another sound. The new channel still ends up playing.
TEST_F(SoundFixture, AListenerThatDropsItsChannelIsSafe) {
    const auto sound = tone(441, 44100);
    auto channel = sound->play();
    std::shared_ptr<kit::SoundChannel> next;
    channel->addEventListener(Event::SOUND_COMPLETE, [&](const Event&) {
        channel.reset();
        next = sound->play();
    });
    backend.runFrames(2);
    EXPECT_EQ(channel, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->playing());
}

} // namespace
