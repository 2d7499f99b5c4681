/*
 * Tests MORV::boot and the console it returns: the order of BIOS calls, checks on the
 * configuration that fail before the BIOS is touched, the errors raised when the BIOS returns no
 * device, how main and reset set the current state, how chips are stored by class name, and
 * poweroff. configWith builds a configuration from a resolution and a rom, plainRom by default.
 * Most tests use a fresh TestBIOS, so its call list holds only that boot's calls.
 */
#include "morv/MORV.h"

#include "morv/CRT.h"
#include "morv/ConsoleConfig.h"
#include "morv/Error.h"
#include "morv/State.h"
#include "morv/chips/Chip.h"
#include "morv/storage/Storage.h"
#include "tests/support/LogState.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestRoms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The resolution is stored as given, with no checks, so tests can hand boot bad sizes.
std::shared_ptr<morv::ConsoleConfig> configWith(std::vector<int32_t> resolution,
                                                std::shared_ptr<morv::Rom> rom = test::plainRom()) {
    auto config = std::make_shared<morv::ConsoleConfig>();
    config->rom = std::move(rom);
    config->resolution = std::move(resolution);
    return config;
}

TEST(ConsoleStartup, CallsIntoTheBiosInOrder) {
    auto bios = std::make_shared<test::TestBIOS>();
    bool onBootRan = false;
    // Two sounds give two createAudioBuffer calls right after the mixer; onBoot sees bios->console
    // already set and runs after the CRT is made but before startup.
    auto console = morv::MORV::boot(bios, configWith({256, 240}, test::romWithSounds({"a", "b"})),
                                    [&](morv::MORV& m) {
                                        onBootRan = true;
                                        EXPECT_EQ(bios->console, &m);
                                        EXPECT_EQ(bios->calls.back(), "createCRT 256x240");
                                    });
    EXPECT_TRUE(onBootRan);
    EXPECT_EQ(bios->calls,
              (Log{"connect", "createAudioMixer", "createAudioBuffer", "createAudioBuffer",
                   "createStorage", "createCRT 256x240", "startup"}));
    EXPECT_EQ(console->width(), 256);
    EXPECT_EQ(console->height(), 240);
    EXPECT_EQ(console->crt->pixelFormat, (morv::ColorFormat{3, 0, 1, 2}));
    EXPECT_EQ(console->rom->palette.colors[0].output(),
              static_cast<int32_t>(0xFF404040u)); // formatted to the CRT's order
    EXPECT_EQ(console->state(), nullptr);         // no splash sprite, no main
    // Nothing has been framed yet: no last frame time, no previous frame time and no render hooks.
    EXPECT_EQ(console->lastFrameTime, 0);
    EXPECT_FALSE(console->prevFrameTime);
    EXPECT_TRUE(console->renderHooks.before.empty() && console->renderHooks.after.empty());
}

TEST(ConsoleStartup, ResolutionMustBeTwoPositiveNumbers) {
    struct Case {
        std::vector<int32_t> resolution;
        const char* message;
    };
    // The count is checked before the values, so {256, 240, 1} gets the element message, while a
    // zero or negative side gets the positivity message.
    const Case cases[] = {
        {{256, 240, 1}, "Resolution must have exactly two elements for width and height"},
        {{256}, "Resolution must have exactly two elements for width and height"},
        {{}, "Resolution must have exactly two elements for width and height"},
        {{0, 240}, "Resolution must have a positive width and height"},
        {{256, -1}, "Resolution must have a positive width and height"},
    };
    for (const Case& c : cases) {
        // A new BIOS for each case, so an empty call list shows the error came before connect.
        auto bios = std::make_shared<test::TestBIOS>();
        try {
            morv::MORV::boot(bios, configWith(c.resolution));
            // Reached only if boot returned; the message names the error that was expected.
            FAIL() << c.message;
        } catch (const morv::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(bios->calls.empty()); // raised before connect
    }
}

TEST(ConsoleStartup, MissingPartsOfTheConfiguration) {
    auto bios = std::make_shared<test::TestBIOS>();
    // A null configuration and one without a rom both fail before connect; only the second message
    // is checked.
    EXPECT_THROW(morv::MORV::boot(bios, nullptr), morv::Error);
    auto noRom = configWith({256, 240}, nullptr);
    try {
        morv::MORV::boot(bios, noRom);
        FAIL();
    } catch (const morv::Error& e) {
        EXPECT_STREQ(e.what(), "Console configuration has no rom");
    }
    EXPECT_TRUE(bios->calls.empty());
}

// The base BIOS creates nothing: the console says so instead of running on.
TEST(ConsoleStartup, BaseBiosCreatesNoDevices) {
    // The base BIOS's first missing device is the audio mixer, and boot stops there.
    auto bios = std::make_shared<morv::bios::BIOS>("base");
    try {
        morv::MORV::boot(bios, configWith({256, 240}));
        FAIL();
    } catch (const morv::Error& e) {
        EXPECT_STREQ(e.what(), "BIOS created no audio mixer");
    }
    // Each TestBIOS subclass withholds one device, and the error names the device that came back
    // null.
    struct MixerOnly : test::TestBIOS {
        std::unique_ptr<morv::storage::Storage> createStorage() override { return nullptr; }
    };
    try {
        morv::MORV::boot(std::make_shared<MixerOnly>(), configWith({256, 240}));
        FAIL();
    } catch (const morv::Error& e) {
        EXPECT_STREQ(e.what(), "BIOS created no storage");
    }
    struct NoCRT : test::TestBIOS {
        std::unique_ptr<morv::CRT> createCRT(int32_t, int32_t) override { return nullptr; }
    };
    try {
        morv::MORV::boot(std::make_shared<NoCRT>(), configWith({256, 240}));
        FAIL();
    } catch (const morv::Error& e) {
        EXPECT_STREQ(e.what(), "BIOS created no CRT");
    }
    // Audio buffers are asked for one per rom sound, so this case needs a rom with a sound.
    struct NoBuffers : test::TestBIOS {
        std::shared_ptr<morv::audio::IAudioBuffer>
        createAudioBuffer(morv::audio::IAudioStream&) override {
            return nullptr;
        }
    };
    try {
        morv::MORV::boot(std::make_shared<NoBuffers>(),
                         configWith({256, 240}, test::romWithSounds({"a"})));
        FAIL();
    } catch (const morv::Error& e) {
        EXPECT_STREQ(e.what(), "BIOS created no audio buffer");
    }
}

TEST(ConsoleStartup, MainWithoutSplashStartsAtOnce) {
    auto log = std::make_shared<test::CallLog>();
    auto config = configWith({64, 32});
    // plainRom has no splash sprite, so boot runs main itself; log is captured by reference and
    // outlives the console here.
    config->main = [&](morv::MORV& m) -> morv::AnyObject {
        return std::make_shared<test::LogState>(m, "main", log);
    };
    auto bios = std::make_shared<test::TestBIOS>();
    auto console = morv::MORV::boot(bios, config);
    ASSERT_NE(console->state(), nullptr);
    // The state's frame buffer takes the configured width, and only enter is logged because no
    // frame has run yet.
    EXPECT_EQ(console->state()->frameBuffer.width(), 64);
    EXPECT_EQ(*log, (Log{"main.enter"}));
    EXPECT_TRUE(console->stateHistory().empty());
}

TEST(ConsoleStartup, ResetReplacesTheCurrentState) {
    auto log = std::make_shared<test::CallLog>();
    int calls = 0;
    auto config = configWith({16, 16});
    config->main = [&](morv::MORV& m) -> morv::AnyObject {
        // Each call of main makes a state named by the running count: s1, s2 and so on.
        return std::make_shared<test::LogState>(m, "s" + std::to_string(++calls), log);
    };
    auto console = morv::MORV::boot(std::make_shared<test::TestBIOS>(), config);
    // reset runs main again and switches states, leaving the old one before entering the new.
    console->reset();
    EXPECT_EQ(*log, (Log{"s1.enter", "s1.leave", "s2.enter"}));
}

class CountingChip : public morv::chips::Chip {
public:
    // Holds log by reference, so the Log must outlive the chip.
    explicit CountingChip(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void enable(morv::MORV&) override { log.push_back(name + ".enable"); }
    void reset() override { log.push_back(name + ".reset"); }
    Log& log;
    std::string name;
};

// Same behaviour as CountingChip, but it is a different class, so it gets a key of its own.
class OtherChip : public CountingChip {
public:
    using CountingChip::CountingChip;
};

TEST(ConsoleStartup, Chips) {
    Log log;
    auto first = std::make_shared<CountingChip>(log, "first");
    auto second = std::make_shared<CountingChip>(log, "second");
    auto other = std::make_shared<OtherChip>(log, "other");
    auto config = configWith({16, 16});
    // first and second share a class name, so the console's map keeps second; enable was still
    // called on all three in configuration order, and only the kept chips are reset, in the map's
    // key order.
    config->chips = std::vector<std::shared_ptr<morv::chips::Chip>>{first, other, second};
    auto console = morv::MORV::boot(std::make_shared<test::TestBIOS>(), config);
    // Two of one class: the second is kept, both are enabled; reset runs in
    // the chip map's order.
    EXPECT_EQ(
        log, (Log{"first.enable", "other.enable", "second.enable", "second.reset", "other.reset"}));
    const std::string key = morv::className<CountingChip>();
    // Lookup by the class-name string and lookup by type agree.
    EXPECT_EQ(console->getChip(key), second);
    EXPECT_EQ(console->chip<CountingChip>(), second);
    EXPECT_EQ(console->chip<OtherChip>(), other);
    EXPECT_TRUE(console->hasChip<OtherChip>());
    EXPECT_TRUE(console->hasChip(key));
    // hasChip with no argument reports false, as does an unknown name, and getChip returns null
    // for that name.
    EXPECT_FALSE(console->hasChip());
    EXPECT_FALSE(console->hasChip("nothing"));
    EXPECT_EQ(console->getChip("nothing"), nullptr);
}

TEST(ConsoleStartup, PoweroffShutsTheBiosDown) {
    // TestConsole's -> reaches the console and its bios member the BIOS; poweroff's last BIOS call
    // is shutdown.
    test::TestConsole console;
    console->poweroff();
    EXPECT_EQ(console.bios->calls.back(), "shutdown");
}

} // namespace
