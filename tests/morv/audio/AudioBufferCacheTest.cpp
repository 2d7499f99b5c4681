/*
 * Checks that booting a console builds one audio buffer per sound in the cartridge, asking the
 * BIOS for each buffer from that sound's sample stream. The tests count BIOS calls to see when
 * buffers are built again. A sound the device refuses stops boot with an error naming the sound.
 * put and get let callers swap in their own buffers.
 */
#include "morv/audio/AudioBufferCache.h"

#include "morv/ConsoleConfig.h"
#include "morv/Error.h"
#include "morv/MORV.h"
#include "tests/support/ControlBytes.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/LogState.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestRoms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

int buffersMade(const test::TestBIOS& bios) {
    // Counts the createAudioBuffer entries in the test BIOS's call log.
    return static_cast<int>(std::count(bios.calls.begin(), bios.calls.end(), "createAudioBuffer"));
}

TEST(AudioBufferCache, OneBufferPerSoundFromItsOwnSamples) {
    test::TestConsole console{test::romWithSounds({"coin", "select"})};
    const auto& buffers = console->audioBufferCache->buffers();
    ASSERT_EQ(buffers.size(), 2u);
    auto coin = std::dynamic_pointer_cast<test::TestBuffer>(buffers.at("coin"));
    auto select = std::dynamic_pointer_cast<test::TestBuffer>(buffers.at("select"));
    ASSERT_TRUE(coin && select);
    EXPECT_EQ(coin->numSamples(), 2);
    EXPECT_EQ(coin->sampleRate(), 22050);
    // Two recorded frames show that the whole stream was read, starting from its first frame.
    EXPECT_EQ(coin->frames.size(), 2u); // the whole stream, from frame 0
    // Each buffer comes from its own sound's samples.
    EXPECT_NE(coin->frames[0], select->frames[0]);
    EXPECT_EQ(buffersMade(*console.bios), 2);
}

TEST(AudioBufferCache, NoSoundsNoBuffers) {
    test::TestConsole console;
    EXPECT_TRUE(console->audioBufferCache->buffers().empty());
    // An unknown name gives a null buffer, not an error.
    EXPECT_EQ(console->audioBufferCache->get("coin"), nullptr);
}

TEST(AudioBufferCache, UpdateBuildsOnlyWhatIsMissingUnlessForced) {
    test::TestConsole console{test::romWithSounds({"coin", "select"})};
    morv::audio::AudioBufferCache& cache = *console->audioBufferCache;
    auto before = cache.get("coin");
    // Both buffers already exist, so update builds nothing and the count stays at 2.
    cache.update();
    EXPECT_EQ(buffersMade(*console.bios), 2);
    EXPECT_EQ(cache.get("coin"), before);
    // A forced update rebuilds every buffer, taking the count from 2 to 4 and replacing the stored
    // ones.
    console->audio->updateCache(true);
    EXPECT_EQ(buffersMade(*console.bios), 4);
    EXPECT_NE(cache.get("coin"), before);
}

// A device that refuses every sound.
class RefusingBIOS : public test::TestBIOS {
public:
    std::shared_ptr<morv::audio::IAudioBuffer>
    createAudioBuffer(morv::audio::IAudioStream&) override {
        throw std::runtime_error("Invalid sample rate 0");
    }
};

// A sound the device cannot take stops the start-up with the sound named.
TEST(AudioBufferCache, ASoundTheDeviceRefusesIsNamed) {
    auto config = std::make_shared<morv::ConsoleConfig>();
    config->rom = test::romWithSounds({"coin"});
    config->resolution = {256, 240};
    EXPECT_EQ(test::errorOf([&] { morv::MORV::boot(std::make_shared<RefusingBIOS>(), config); }),
              "Sound \"coin\": Invalid sample rate 0");
    // A name with a quote and a control character checks how names are shown in the error.
    config->rom = test::romWithSounds({"a\"" + test::CONTROL_NAME});
    EXPECT_EQ(test::errorOf([&] { morv::MORV::boot(std::make_shared<RefusingBIOS>(), config); }),
              "Sound \"a\\\"" + test::CONTROL_NAME_SHOWN + "\": Invalid sample rate 0")
        << "the cartridge's name escaped, a quote in it too";
}

TEST(AudioBufferCache, PutReplaces) {
    test::TestConsole console{test::romWithSounds({"coin"})};
    auto own = test::silentBuffer();
    console->audioBufferCache->put("coin", own);
    // put overwrites the buffer built for the same name.
    EXPECT_EQ(console->audioBufferCache->get("coin"), own);
}

} // namespace
