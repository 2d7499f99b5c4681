// A headless boot: the console on a test BIOS with a cartridge that has a
// "splash" sprite and a main.

#include "morv/MORV.h"

#include "morv/ConsoleConfig.h"
#include "morv/Font.h"
#include "morv/State.h"
#include "morv/extra/Splash.h"
#include "tests/support/ExpectError.h"
#include "tests/support/LogState.h"
#include "tests/support/TestBIOS.h"
#include "tests/support/TestRoms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Each test builds its own Boot; main captures this, so a copy or move of a Boot would leave main
// pointing at the original object.
struct Boot {
    Boot() {
        config->rom = test::splashRom();
        config->resolution = {256, 240};
        config->main = [this](morv::MORV& m) -> morv::AnyObject {
            ++mainCalls;
            // The state is kept in first so tests can compare it with the console's current state,
            // and it writes into the BIOS's log.
            first = std::make_shared<test::LogState>(m, "first", bios->log);
            return first;
        };
    }
    std::shared_ptr<test::TestBIOS> bios = std::make_shared<test::TestBIOS>();
    std::shared_ptr<morv::ConsoleConfig> config = std::make_shared<morv::ConsoleConfig>();
    std::shared_ptr<test::LogState> first;
    int mainCalls = 0;
};

TEST(Boot, SplashThenMainAfterOneSecond) {
    Boot boot;
    std::unique_ptr<morv::MORV> console = morv::MORV::boot(boot.bios, boot.config);
    // The second createAudioMixer comes after the CRT; it is the splash state's own, as the onBoot
    // test below checks.
    EXPECT_EQ(boot.bios->calls, (Log{"connect", "createAudioMixer", "createStorage",
                                     "createCRT 256x240", "createAudioMixer", "startup"}));
    // The splash state is already current when boot returns.
    ASSERT_NE(dynamic_cast<morv::extra::Splash*>(console->state().get()), nullptr);
    EXPECT_EQ(boot.mainCalls, 0); // main runs inside a frame

    // Sixty frames of 1/60 s make one second: main is not run through them, and the sixty-first
    // frame runs it.
    boot.bios->frames(60, 1.0 / 60);
    EXPECT_EQ(boot.mainCalls, 0);
    // By then the CRT holds palette index 1 at column 4 of the top row.
    EXPECT_EQ(boot.bios->crt->at(4, 0), 1); // the stripes, scanned
    boot.bios->frame(1.0 / 60);
    EXPECT_EQ(boot.mainCalls, 1);
    // The state main returns becomes current directly, and the splash is not kept in the history.
    EXPECT_EQ(console->state(), boot.first);
    EXPECT_TRUE(console->stateHistory().empty());
    // The same frame already drew the new state.
    EXPECT_EQ(*boot.bios->log, (Log{"first.audio.ch1.start", "first.enter", "first.render"}));
    // lastFrameTime tracks the latest frame's length, here within 2 ms of 1/60 s.
    EXPECT_NEAR(console->lastFrameTime, 1.0 / 60, 0.002);
    // Two more seconds of frames do not run main again.
    boot.bios->frames(120, 1.0 / 60);
    EXPECT_EQ(boot.mainCalls, 1);
}

TEST(Boot, ThreeElementResolutionRaisesBeforeConnect) {
    Boot boot;
    // A three-element resolution is refused before any BIOS call.
    boot.config->resolution = {256, 240, 3};
    EXPECT_MORV_ERROR(morv::MORV::boot(boot.bios, boot.config),
                      "Resolution must have exactly two elements for width and height");
    EXPECT_TRUE(boot.bios->calls.empty());
}

TEST(Boot, SplashWithoutMainStaysCurrent) {
    Boot boot;
    // With no main the splash never hands over, even after two seconds of frames.
    boot.config->main = nullptr;
    auto console = morv::MORV::boot(boot.bios, boot.config);
    auto splash = console->state();
    boot.bios->frames(120, 1.0 / 60);
    EXPECT_EQ(console->state(), splash);
}

TEST(Boot, OnBootSeesTheFirstStateBeforeStartup) {
    Boot boot;
    bool ran = false;
    // onBoot runs once the first state exists and its audio mixer is made, but before the BIOS's
    // startup.
    auto console = morv::MORV::boot(boot.bios, boot.config, [&](morv::MORV& m) {
        ran = true;
        EXPECT_NE(m.state(), nullptr);
        EXPECT_EQ(boot.bios->calls.back(), "createAudioMixer"); // the splash's
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(boot.bios->calls.back(), "startup");
}

TEST(Boot, DefaultFont) {
    Boot boot;
    auto console = morv::MORV::boot(boot.bios, boot.config);
    // No "kernal": the first font of the name-ordered map.
    EXPECT_EQ(console->defaultFont, console->rom->fonts->at("num"));
    // Adding kernal, and a name that sorts before it, shows that kernal wins over the map's order.
    auto withKernal = test::splashRom();
    (*withKernal->fonts)["kernal"] =
        std::make_shared<morv::Font>(nullptr, 0, 0, morv::Font::Characters{});
    (*withKernal->fonts)["a"] =
        std::make_shared<morv::Font>(nullptr, 0, 0, morv::Font::Characters{});
    boot.config->rom = withKernal;
    auto second = morv::MORV::boot(std::make_shared<test::TestBIOS>(), boot.config);
    EXPECT_EQ(second->defaultFont, withKernal->fonts->at("kernal"));
    // A rom from splashRom(false) leaves defaultFont null.
    boot.config->rom = test::splashRom(false);
    auto third = morv::MORV::boot(std::make_shared<test::TestBIOS>(), boot.config);
    EXPECT_EQ(third->defaultFont, nullptr);
}

} // namespace
