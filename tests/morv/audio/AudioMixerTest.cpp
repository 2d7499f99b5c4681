/*
 * Checks that an AudioMixer starts channels on cached buffers by sound name and tracks which of
 * them are playing. A channel drops out of that list when it sends ENDED, unless it loops. pause
 * records the channels that are playing, and resume restarts only those. The fixture's test BIOS
 * logs each channel call as mixer, channel number and action, and the tests read that log. Base
 * mixer and channel types are checked on their own.
 */
#include "morv/audio/AudioMixer.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/audio/AudioBufferCache.h"
#include "morv/audio/AudioChannel.h"
#include "tests/support/LogState.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestRoms.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morv::audio::AudioChannel;
using morv::audio::AudioEvent;
using test::TestChannel;
using Log = std::vector<std::string>;

class AudioMixerTest : public ::testing::Test {
protected:
    std::shared_ptr<TestChannel> play(const std::string& name) {
        // The test console's mixer makes TestChannel objects, so the downcast holds for every
        // channel it plays.
        return std::static_pointer_cast<TestChannel>(mixer.play(name));
    }
    // Returns the BIOS log so far and leaves it empty, so each check sees only new calls.
    Log take() { return std::exchange(*console.bios->log, {}); }

    test::TestConsole console{test::romWithSounds({"coin", "select"})};
    // Refers into the console, so it is declared after the console and set up after it.
    morv::audio::AudioMixer& mixer = *console->audio;
};

TEST_F(AudioMixerTest, PlayingANameStartsAChannelOnItsBuffer) {
    std::shared_ptr<TestChannel> a = play("coin");
    std::shared_ptr<TestChannel> b = play("coin");
    ASSERT_TRUE(a && b);
    // Playing the same name twice gives two distinct channels.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->buffer, console->audioBufferCache->get("coin"));
    EXPECT_FALSE(a->loop);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(mixer.playing(), (std::vector<std::shared_ptr<AudioChannel>>{a, b}));
    EXPECT_EQ(take(), (Log{"mixer1.ch1.start", "mixer1.ch2.start"}));
}

TEST_F(AudioMixerTest, UnknownNameTracesAndPlaysNothing) {
    test::TraceCapture trace;
    play("coin");
    EXPECT_EQ(mixer.play("boom"), nullptr);
    // An absent name is traced as "null".
    EXPECT_EQ(mixer.play(std::nullopt), nullptr);
    EXPECT_EQ(trace.lines(), (Log{"morv/audio/AudioMixer:37: boom - no such audio buffer",
                                  "morv/audio/AudioMixer:37: null - no such audio buffer"}));
    EXPECT_EQ(mixer.playing().size(), 1u);
}

// When a name is given it decides the buffer and the passed buffer is ignored. The passed buffer
// is used only when no name is given.
TEST_F(AudioMixerTest, TheNameDecidesOverAPassedBuffer) {
    test::TraceCapture trace;
    auto own = test::silentBuffer();
    auto byName = std::static_pointer_cast<TestChannel>(mixer.play("select", own, true));
    EXPECT_EQ(byName->buffer, console->audioBufferCache->get("select"));
    EXPECT_TRUE(byName->loop);
    EXPECT_EQ(mixer.play("missing", own), nullptr);
    auto unnamed = std::static_pointer_cast<TestChannel>(mixer.play(std::nullopt, own));
    EXPECT_EQ(unnamed->buffer, own);
    // Only the missing name is traced.
    EXPECT_EQ(trace.lines().size(), 1u);
}

TEST_F(AudioMixerTest, ChannelsLeavePlayingOnEnded) {
    std::shared_ptr<TestChannel> a = play("coin");
    std::weak_ptr<TestChannel> b = play("select"); // only the mixer holds it
    b.lock()->finish();
    // The weak pointer expiring shows that the mixer held the last reference and let go of it when
    // the channel ended.
    EXPECT_TRUE(b.expired()); // dropped by the mixer during its own stop
    EXPECT_EQ(mixer.playing(), (std::vector<std::shared_ptr<AudioChannel>>{a}));
    a->finish();
    // A second stop after finishing must not disturb the list or fail.
    a->stop(); // a second ENDED changes nothing
    EXPECT_TRUE(mixer.playing().empty());
}

TEST_F(AudioMixerTest, LoopingChannelStaysPlaying) {
    auto loop = std::static_pointer_cast<TestChannel>(mixer.play("coin", nullptr, true));
    loop->finish();
    // A looping channel that reaches its end stays in playing.
    EXPECT_EQ(mixer.playing().size(), 1u);
}

TEST_F(AudioMixerTest, PauseAndResumeSequences) {
    struct Case {
        std::string steps; // p = pause, r = resume
        Log calls;
    };
    const std::vector<Case> cases = {
        {"pr", {"pause", "resume"}},
        {"ppr", {"pause", "resume"}}, // a paused channel is not remembered twice
        {"prr", {"pause", "resume"}},
        {"r", {}},
        {"prpr", {"pause", "resume", "pause", "resume"}},
    };
    for (const Case& c : cases) {
        test::TestConsole fresh{test::romWithSounds({"coin"})};
        morv::audio::AudioMixer& m = *fresh->audio;
        m.play("coin");
        fresh.bios->log->clear();
        for (char step : c.steps) {
            step == 'p' ? m.pause() : m.resume();
        }
        Log expected;
        for (const std::string& call : c.calls) {
            expected.push_back("mixer1.ch1." + call);
        }
        EXPECT_EQ(*fresh.bios->log, expected) << c.steps;
        // The paused list is empty after every sequence except one ending in a pause.
        EXPECT_TRUE(m.pausedChannels().empty() || c.steps.back() == 'p');
    }
}

TEST_F(AudioMixerTest, ResumeRestartsOnlyWhatPauseFound) {
    auto a = play("coin");
    auto b = play("select");
    b->pause(); // paused by its owner before the mixer pauses
    mixer.pause();
    // Only channels still playing when the mixer pauses are recorded, so b, already paused, is
    // left out.
    EXPECT_EQ(mixer.pausedChannels(), (std::vector<std::shared_ptr<AudioChannel>>{a}));
    take();
    mixer.resume();
    EXPECT_EQ(take(), (Log{"mixer1.ch1.resume"}));
    // b stays paused after the mixer resumes.
    EXPECT_FALSE(b->isPlaying());
}

TEST_F(AudioMixerTest, ChannelStoppedWhilePausedIsStillResumed) {
    auto a = play("coin");
    mixer.pause();
    a->stop();
    EXPECT_TRUE(mixer.playing().empty());
    // Stopping takes the channel out of playing but leaves it in the paused list, so resume still
    // restarts it.
    EXPECT_EQ(mixer.pausedChannels().size(), 1u);
    take();
    mixer.resume();
    EXPECT_EQ(take(), (Log{"mixer1.ch1.resume"}));
}

TEST_F(AudioMixerTest, PauseAfterEverythingEndedRemembersNothing) {
    play("coin")->finish();
    mixer.pause();
    // A channel that already finished is not playing, so pause records nothing.
    EXPECT_TRUE(mixer.pausedChannels().empty());
}

TEST_F(AudioMixerTest, ChannelOutlivingItsMixerEndsSafely) {
    std::shared_ptr<TestChannel> kept;
    {
        auto own = std::make_unique<test::TestMixer>(console.bios->log);
        // The mixer is destroyed at the end of this block.
        kept = std::static_pointer_cast<TestChannel>(own->play(std::nullopt, test::silentBuffer()));
    }
    // kept is the only reference left to the channel.
    EXPECT_EQ(kept.use_count(), 1) << "the mixer let go of it";
    int heard = 0;
    kept->listen([&](const AudioEvent&) { ++heard; }); // after the gone mixer's listener
    kept->finish();
    // The listener that the destroyed mixer added is skipped without harm, and ENDED still reaches
    // the later listener once.
    EXPECT_EQ(heard, 1) << "ENDED went past the gone mixer's listener";
    EXPECT_FALSE(kept->playing);
}

TEST(AudioMixerBase, CreatesNoChannel) {
    morv::audio::AudioMixer base;
    test::TraceCapture trace;
    try {
        base.play(std::nullopt, test::silentBuffer());
        FAIL();
    } catch (const morv::Error& e) {
        // The base mixer builds no channels, so playing with a buffer raises.
        EXPECT_STREQ(e.what(), "AudioMixer created no audio channel");
    }
    EXPECT_TRUE(base.playing().empty());
    // Without a buffer cache no name resolves, so playing by name gives null.
    EXPECT_EQ(base.play("coin"), nullptr); // no cache: nothing by that name
}

TEST(AudioChannelBase, StopAnnouncesTheEnd) {
    auto channel = std::make_shared<AudioChannel>();
    int ended = 0;
    channel->listen([&](const AudioEvent& e) { ended += e == AudioEvent::ENDED; });
    channel->start();
    // The base channel's start does nothing, so it is neither playing nor ended.
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FALSE(channel->isEnded());
    channel->stop();
    // stop sends ENDED once, even though the channel never played.
    EXPECT_EQ(ended, 1);
}

} // namespace
