/*
 * Tests the Splash state that a TestConsole starts on reset when given the splash ROM. It checks
 * the starting fields and the rendered pixels of the waving stripes, the disc, the sprite and the
 * version text. It also checks how the phase moves and how Splash hands over to the state its
 * stateFn returns once a second has passed. Tests reach the running Splash through the console's
 * current state and read pixels from the test CRT.
 */
#include "morv/extra/Splash.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/Tilemap.h"
#include "tests/support/ExpectError.h"
#include "tests/support/LogState.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestRoms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using morv::extra::Splash;

// A dynamic_cast to a reference throws std::bad_cast when the current state is not a Splash.
class SplashTest : public ::testing::Test {
protected:
    // The console starts the splash itself; its state function is replaced
    // by the test's.
    Splash& splash() { return dynamic_cast<Splash&>(*console->state()); }
    test::TestCRT& crt() { return *console.bios->crt; }

    test::TestConsole console{test::splashRom()};
};

TEST_F(SplashTest, ResetStartsTheSplashWhenTheRomHasTheSprite) {
    ASSERT_NE(dynamic_cast<Splash*>(console->state().get()), nullptr);
    EXPECT_EQ(splash().clearColorIndex, 1);
    EXPECT_EQ(splash().phase, 0);
    EXPECT_EQ(splash().font, console->rom->fonts->at("num"));
    EXPECT_TRUE(splash().updateList.empty() && splash().renderList.empty());
}

// Stripes are 8 pixels wide over 29 colours starting at index 1, so one cycle is 232 pixels: x =
// 232 gives colour 1 again, and x = 255 gives 255 / 8 = 31, then 31 % 29 + 1 = 3.
TEST_F(SplashTest, StripesRepeatEvery232PixelsOnAStillRow) {
    console->render();
    for (int32_t x = 0; x < 256; ++x) {
        EXPECT_EQ(crt().at(x, 0), (x / 8) % 29 + 1) << x;
    }
    EXPECT_EQ(crt().at(232, 0), 1);
    EXPECT_EQ(crt().at(255, 0), 3);
}

// Each row is read through the same stripe rule after its shift: row 32 moved by 16 reads map
// pixel 16, stripe 2, colour 3; row 16 reads pixel 11, stripe 1, colour 2.
TEST_F(SplashTest, EachRowWavesByItsOwnShift) {
    console->render(); // phase 0: row 32 by 16, row 64 by (almost) 0
    EXPECT_EQ(crt().at(0, 32), 3);
    EXPECT_EQ(crt().at(4, 64), 1);
    EXPECT_EQ(crt().at(0, 16), 2); // 16 sin(pi / 4) = 11.3: map pixel 11
    splash().phase = std::numbers::pi / 2;
    console->render(); // row 0 by 16 now
    EXPECT_EQ(crt().at(0, 0), 3);
}

// The version text is 24 wide and centred on x = 128, so it covers x 116 to 139 from row 132 down;
// the pixels just left of it and just above it do not have the glyph colour.
TEST_F(SplashTest, DiscSpriteAndVersion) {
    console->render();
    const int32_t darkest = 1;
    EXPECT_EQ(crt().at(128, 146), darkest); // inside the disc round (128, 122)
    EXPECT_EQ(crt().at(128, 97), darkest);
    EXPECT_NE(crt().at(128, 95), darkest);
    EXPECT_EQ(crt().at(113, 109), test::SPLASH_COLOR); // (113, 109.5) truncated
    EXPECT_EQ(crt().at(142, 129), test::SPLASH_COLOR);
    EXPECT_NE(crt().at(112, 109), test::SPLASH_COLOR);
    // "v0.1.1": 6 glyphs of advance 4 = 24 wide, its top centre on (128, 132).
    EXPECT_EQ(crt().at(116, 132), test::GLYPH_COLOR);
    EXPECT_EQ(crt().at(138, 136), test::GLYPH_COLOR);
    EXPECT_NE(crt().at(115, 132), test::GLYPH_COLOR);
    EXPECT_NE(crt().at(116, 131), test::GLYPH_COLOR);
}

// A ROM built without fonts leaves font null, and no glyph-coloured pixel appears on the text row.
TEST_F(SplashTest, WithoutAnyFontNoText) {
    test::TestConsole plain{test::splashRom(false)};
    EXPECT_EQ(dynamic_cast<Splash&>(*plain->state()).font, nullptr);
    plain->render();
    for (int32_t x = 100; x < 156; ++x) {
        EXPECT_NE(plain.bios->crt->at(x, 133), test::GLYPH_COLOR);
    }
}

// The hand-over happens in the first update that starts with at least a second already counted:
// four updates of 0.25 reach 1.0, so the fifth hands over, and after one update of 1.0 the second
// hands over. The cap of 100 ends the loop if no hand-over ever happens.
TEST_F(SplashTest, HandOverInTheFirstUpdateStartingWithASecond) {
    struct Case {
        double dt;
        int32_t handOverAt;
    };
    for (const Case& c : {Case{0.25, 5}, Case{1.0 / 60, 61}, Case{1.0, 2}}) {
        test::TestConsole fresh{test::splashRom()};
        auto next = std::make_shared<test::LogState>(*fresh, "next", fresh.bios->log);
        std::weak_ptr<morv::State> splashWatch = fresh->state();
        dynamic_cast<Splash&>(*fresh->state()).stateFn = [&] { return next; };
        int32_t updates = 0;
        while (fresh->state() != next && updates < 100) {
            fresh->update(c.dt);
            ++updates;
        }
        EXPECT_EQ(updates, c.handOverAt) << c.dt;
        EXPECT_TRUE(fresh->stateHistory().empty());
        EXPECT_TRUE(splashWatch.expired()); // replaced, not kept
    }
}

// stateFn returns nothing, so the 2.5 seconds passed here never replace the splash. The phase
// moves π per second and is wrapped: 0.5 s gives π/2, 2.5π wraps to π/2, and -π/2 becomes 3π/2.
TEST_F(SplashTest, PhaseMovesHalfACyclePerSecondWithinOneTurn) {
    splash().stateFn = [] { return std::shared_ptr<morv::State>(); };
    splash().update(0.5);
    EXPECT_DOUBLE_EQ(splash().phase, std::numbers::pi / 2);
    splash().update(2.0); // 2.5 pi: wraps
    EXPECT_NEAR(splash().phase, std::numbers::pi / 2, 1e-12);
    splash().update(-1.0); // backwards: still in [0, 2 pi)
    EXPECT_NEAR(splash().phase, 3 * std::numbers::pi / 2, 1e-12);
}

// Ten frames of 0.25 add up to 2.5 seconds, past the hand-over, but an empty pointer from stateFn
// keeps the same state object.
TEST_F(SplashTest, StateFunctionGivingNothingKeepsTheSplash) {
    splash().stateFn = [] { return std::shared_ptr<morv::State>(); };
    auto before = console->state();
    for (int i = 0; i < 10; ++i) {
        console.bios->frame(0.25);
    }
    EXPECT_EQ(console->state(), before);
}

// After 0.5 and 0.6 seconds the third update is the hand-over, so calling the null stateFn raises
// there.
TEST_F(SplashTest, NullStateFunctionRaisesAtTheHandOver) {
    splash().stateFn = nullptr;
    splash().update(0.5);
    splash().update(0.6);
    EXPECT_MORV_ERROR(splash().update(0), "Null Function Pointer");
}

} // namespace
