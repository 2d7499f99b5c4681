/*
 * Exercises the platform audio channel through the platform mixer on a headless kit backend. The
 * backend's sound log records each start, stop, completion and refusal with its position in
 * milliseconds. The fixture makes constant mono sounds of a given length and plays them through
 * the mixer. It records, in order, every channel that sends any event, so each test can compare
 * what the console saw with what the kit did. Frames run at about 16.7 ms, so frame counts are
 * chosen to pass a sound's end.
 */
#include "morv/openfl/AudioChannel.h"

#include "morv/audio/AudioMixer.h"
#include "morv/openfl/AudioBuffer.h"
#include "morv/openfl/AudioMixer.h"
#include "tests/support/FrameStream.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LogState.h"

#include "kit/Sound.h"
#include "kit/SoundChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using kit::SoundEvent;
using morv::audio::AudioChannel;
using morv::audio::AudioEvent;

class AudioChannelTest : public ::testing::Test {
protected:
    // A sound of `ms` milliseconds at 44,100 Hz.
    static std::shared_ptr<morv::openfl::AudioBuffer> sound(int ms) {
        // Integer frame count: 100 ms gives 4410 frames, each 0.25 on one channel.
        test::FrameStream stream = test::FrameStream::constant(44100 * ms / 1000, 1, 0.25);
        return std::make_shared<morv::openfl::AudioBuffer>(stream);
    }

    std::shared_ptr<AudioChannel> play(const std::shared_ptr<morv::openfl::AudioBuffer>& buffer,
                                       bool loop = false) {
        std::shared_ptr<AudioChannel> channel = mixer.play(std::nullopt, buffer, loop);
        // Captures a raw pointer so the listener kept by the channel does not own the channel; any
        // event at all counts as the channel ending.
        channel->listen([this, raw = channel.get()](const AudioEvent&) { ended.push_back(raw); });
        return channel;
    }

    // The kit's log of one kind, as the positions in the sound.
    std::vector<double> logged(SoundEvent::Kind kind) const {
        std::vector<double> positions;
        for (const auto& entry : app.backend.soundLog()) {
            if (entry.kind == kind) {
                positions.push_back(entry.position);
            }
        }
        return positions;
    }

    kit::headless::HeadlessBackend& backend() { return app.backend; }

    // Declared before the mixer, so the backend exists while the mixer is built and outlives it
    // when the fixture is destroyed.
    test::HeadlessApp app;
    morv::openfl::AudioMixer mixer;
    std::vector<AudioChannel*> ended;
};

TEST_F(AudioChannelTest, PlaysToItsEndThenSendsEndedOnce) {
    auto channel = play(sound(100));
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_FALSE(channel->isEnded());
    EXPECT_EQ(logged(SoundEvent::Kind::STARTED), (std::vector<double>{0}));
    backend().runFrames(8); // 133 ms
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_TRUE(channel->isEnded());
    EXPECT_EQ(ended, (std::vector<AudioChannel*>{channel.get()}));
    EXPECT_TRUE(mixer.playing().empty());
    backend().runFrames(8);
    // Further frames after the end send no second event.
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(AudioChannelTest, EndedFromItsEndedUntilItPlaysAgain) {
    auto channel = play(sound(1000));
    backend().advanceTime(100);
    channel->pause();
    EXPECT_FALSE(channel->isEnded()) << "paused is not ended";
    channel->stop();
    EXPECT_TRUE(channel->isEnded()) << "stopped";
    channel->start();
    EXPECT_FALSE(channel->isEnded()) << "started again";

    auto looping = play(sound(50), true);
    backend().runFrames(6); // 100 ms: past its end at least once
    EXPECT_FALSE(looping->isEnded()) << "a looping channel never ends";

    auto buffer = sound(1000);
    std::vector<std::shared_ptr<AudioChannel>> channels;
    // The kit plays 32 at once, two of them these above.
    for (int i = 0; i < 31; ++i) {
        channels.push_back(play(buffer));
    }
    ASSERT_EQ(logged(SoundEvent::Kind::REFUSED).size(), 1u);
    EXPECT_FALSE(channels.front()->isEnded());
    EXPECT_TRUE(channels.back()->isEnded()) << "refused by the kit";
}

TEST_F(AudioChannelTest, PauseRemembersThePositionAndResumePlaysFromIt) {
    auto channel = play(sound(1000));
    backend().advanceTime(400);
    mixer.pause();
    EXPECT_FALSE(channel->isPlaying());
    // The position is in milliseconds: the 400 ms of advanced time, kept while paused.
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<morv::openfl::AudioChannel>(channel)->position(),
                     400);
    mixer.resume();
    EXPECT_TRUE(channel->isPlaying());
    // A new kit channel from 400 ms; the first was stopped, not completed.
    EXPECT_EQ(logged(SoundEvent::Kind::STARTED), (std::vector<double>{0, 400}));
    EXPECT_EQ(logged(SoundEvent::Kind::STOPPED), (std::vector<double>{400}));
    // 40 frames at about 16.7 ms pass the 600 ms left, so one completion and one ENDED follow.
    backend().runFrames(40); // 666 ms: the 600 ms left of the sound
    EXPECT_EQ(logged(SoundEvent::Kind::COMPLETED).size(), 1u);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(AudioChannelTest, ALoopingChannelStartsAgainAndNeverEnds) {
    auto channel = play(sound(50), true);
    backend().runFrames(12); // 200 ms: four passes at least
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(mixer.playing().size(), 1u);
    const std::vector<double> starts = logged(SoundEvent::Kind::STARTED);
    // Four passes of 50 ms fit in 200 ms, and every restart begins at position 0.
    EXPECT_GE(starts.size(), 4u);
    for (double position : starts) {
        EXPECT_EQ(position, 0);
    }
}

TEST_F(AudioChannelTest, AChannelTheKitRefusesEndsAtOnce) {
    auto buffer = sound(1000);
    std::vector<std::shared_ptr<AudioChannel>> channels;
    for (int i = 0; i < 32; ++i) {
        channels.push_back(play(buffer));
    }
    auto refused = play(buffer);
    EXPECT_EQ(logged(SoundEvent::Kind::REFUSED).size(), 1u);
    EXPECT_FALSE(refused->isPlaying());
    // It sent ENDED within play, so the mixer has let go of it.
    EXPECT_EQ(mixer.playing().size(), 32u);
    // The refused channel is not among the 32 still playing.
    EXPECT_EQ(std::count(mixer.playing().begin(), mixer.playing().end(), refused), 0);
    // Pausing and resuming it later does nothing harmful.
    refused->pause();
    refused->resume(); // still 32 playing: refused again, and ENDED again
    EXPECT_FALSE(refused->isPlaying());
    EXPECT_EQ(ended, (std::vector<AudioChannel*>{refused.get()}));
    mixer.pause();
    // Only the 32 accepted channels are held as paused; the refused one is not.
    EXPECT_EQ(mixer.pausedChannels().size(), 32u);
    mixer.resume();
    EXPECT_EQ(logged(SoundEvent::Kind::REFUSED).size(), 2u);
}

TEST_F(AudioChannelTest, ABufferOfAnotherBackendPlaysNothing) {
    // A buffer of another backend yields a channel that never reaches this kit: nothing is logged
    // and nothing is playing.
    auto channel = mixer.play(std::nullopt, test::silentBuffer());
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_TRUE(mixer.playing().empty());
    EXPECT_TRUE(app.backend.soundLog().empty());
}

TEST_F(AudioChannelTest, AnEmptySoundEndsAtItsStart) {
    test::FrameStream none({}, 44100, 0, 0);
    auto channel = play(std::make_shared<morv::openfl::AudioBuffer>(none));
    backend().runFrames(2); // mixed in the first, delivered in the second
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(AudioChannelTest, ADroppedChannelFallsSilent) {
    {
        // Built directly rather than through the mixer; leaving the scope destroys it, which stops
        // its kit channel, and 70 frames later, past the sound's 1000 ms, no completion has been
        // logged.
        morv::openfl::AudioChannel channel(sound(1000));
        channel.start();
        EXPECT_EQ(logged(SoundEvent::Kind::STARTED).size(), 1u);
    }
    EXPECT_EQ(logged(SoundEvent::Kind::STOPPED).size(), 1u);
    backend().runFrames(70);
    EXPECT_TRUE(logged(SoundEvent::Kind::COMPLETED).empty());
}

} // namespace
