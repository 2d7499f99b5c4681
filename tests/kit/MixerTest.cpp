/*
 * Tests Mixer, a pool of playing voices over stereo 16-bit PCM. The pool adds voices with
 * clamping, caps them at MAX_VOICES, and keeps a finished voice's slot until takeFinished reports
 * it. It never reports a stopped voice, and it refuses an old id once its slot is reused.
 */
#include "kit/Mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kit::Mixer;
using kit::Pcm;

// Stereo data: each frame holds two interleaved samples, so frames * 2 values.
std::shared_ptr<const Pcm> constant(std::int64_t frames, std::int16_t value) {
    auto pcm = std::make_shared<Pcm>();
    pcm->samples.assign(static_cast<std::size_t>(frames) * 2, value);
    return pcm;
}

// Frames 0 and 1 sum 20000 + 20000 - 100 = 39900, and frames 2 and 3 sum 40000. Every sum clamps
// to 32767. The second argument of start is the source frame the voice begins at. In "quiet", one
// voice starts at frame 1 and so has two frames left: -40000 clamps to -32768 twice, and the third
// frame carries only -20000.
TEST(Mixer, AddsVoicesWithSaturation) {
    Mixer mixer;
    mixer.start(constant(4, 20000), 0);
    mixer.start(constant(4, 20000), 0);
    mixer.start(constant(2, -100), 0);
    std::vector<std::int16_t> out(8);
    mixer.mix(out.data(), 4);
    EXPECT_EQ(out,
              (std::vector<std::int16_t>{32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767}));
    Mixer quiet;
    quiet.start(constant(3, -20000), 1);
    quiet.start(constant(3, -20000), 0);
    std::vector<std::int16_t> low(6);
    quiet.mix(low.data(), 3);
    EXPECT_EQ(low, (std::vector<std::int16_t>{-32768, -32768, -32768, -32768, -20000, -20000}));
}

// Once all 32 slots are taken, start returns an id whose valid() is false and adds no voice.
TEST(Mixer, ThirtyTwoVoicesAtMost) {
    Mixer mixer;
    for (int i = 0; i < Mixer::MAX_VOICES; ++i) {
        EXPECT_TRUE(mixer.start(constant(10, 1), 0).valid());
    }
    EXPECT_FALSE(mixer.start(constant(10, 1), 0).valid());
    EXPECT_EQ(mixer.voicesInUse(), 32);
}

// After 200 frames the shorter voice has ended at frame 100 yet still holds its slot. takeFinished
// lists voices in the order they ended, shorter before longer. It also frees their slots, after
// which position reports -1.
TEST(Mixer, FinishedVoicesKeepTheirSlotUntilTakenInTheOrderTheyEnded) {
    Mixer mixer;
    const Mixer::VoiceId longer = mixer.start(constant(300, 1), 0);
    const Mixer::VoiceId shorter = mixer.start(constant(100, 1), 0);
    std::vector<std::int16_t> out(2 * 400);
    mixer.mix(out.data(), 200);
    EXPECT_EQ(mixer.voicesInUse(), 2);
    EXPECT_EQ(mixer.position(shorter), 100);
    mixer.mix(out.data(), 200);
    std::vector<Mixer::VoiceId> finished;
    mixer.takeFinished(finished);
    EXPECT_EQ(finished, (std::vector<Mixer::VoiceId>{shorter, longer}));
    EXPECT_EQ(mixer.voicesInUse(), 0);
    EXPECT_EQ(mixer.position(shorter), -1);
}

// stop returns true for a live voice and false the second time. A voice stopped after reaching its
// end is not listed by takeFinished.
TEST(Mixer, StoppedVoiceIsNeverReportedFinished) {
    Mixer mixer;
    const Mixer::VoiceId voice = mixer.start(constant(10, 1), 0);
    std::vector<std::int16_t> out(2 * 10);
    mixer.mix(out.data(), 10);
    EXPECT_TRUE(mixer.stop(voice));
    EXPECT_FALSE(mixer.stop(voice));
    std::vector<Mixer::VoiceId> finished;
    mixer.takeFinished(finished);
    EXPECT_TRUE(finished.empty());
}

// The second voice takes the freed slot, but the first id no longer matches it, so stop(first)
// fails and leaves the second voice untouched.
TEST(Mixer, ASlotReusedKeepsOldIdsApart) {
    Mixer mixer;
    const Mixer::VoiceId first = mixer.start(constant(10, 1), 0);
    mixer.stop(first);
    const Mixer::VoiceId second = mixer.start(constant(10, 1), 0);
    EXPECT_EQ(first.slot, second.slot);
    EXPECT_FALSE(mixer.stop(first));
    EXPECT_EQ(mixer.position(second), 0);
}

} // namespace
