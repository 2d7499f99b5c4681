/*
 * Checks the victory screen: its picture is colour 3 everywhere except a box around the centred
 * text, and no button on any of four controllers changes the state or plays a sound.
 */
#include "src/TheEnd.h"

#include "morv/Font.h"
#include "morv/MORV.h"
#include "src/Assets.h"
#include "tests/src/GameTestConsole.h"
#include "tests/support/CleanState.h"
#include "tests/support/FrameImage.h"

#include <gtest/gtest.h>

namespace {

using morv::input::ControllerButton;

class TheEndTest : public test::CleanState {
protected:
    test::GameTestConsole console;
};

// Colour 3 everywhere but the shadowed text, centred on the picture.
TEST_F(TheEndTest, TheVictoryOnColour3) {
    auto end = std::make_shared<TheEnd>(*console);
    console->setState(end);
    console.frames(1);
    const morv::FrameBuffer& picture = end->frameBuffer;
    test::saveFrame(console.image(picture), "the-end");

    const morv::Font& font = Assets::font(*console);
    EXPECT_EQ(test::textMismatch(picture, font, u"!!! ПОБЕДА !!!", 128, 120, 0.5, 0.5), "");
    const morv::TextSize size = font.measure(u"!!! ПОБЕДА !!!");
    int32_t text = 0;
    for (int32_t y = 0; y < 240; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            // The box is the measured text centred on (128, 120), one pixel wider to the right and
            // below to hold the shadow; a width of 100 gives x from 78 to 179.
            const bool inBox = x >= 128 - size.width / 2 && x <= 128 + size.width / 2 + 1 &&
                               y >= 120 - size.height / 2 && y <= 120 + size.height / 2 + 1;
            if (picture.get(x, y) != 3) {
                EXPECT_TRUE(inBox) << x << ", " << y;
                ++text;
            }
        }
    }
    // Without this, an all-colour-3 picture would pass the box check.
    EXPECT_GT(text, 0);
}

// Nothing leads away from it.
TEST_F(TheEndTest, NoButtonLeavesIt) {
    auto end = std::make_shared<TheEnd>(*console);
    console->setState(end);
    for (int32_t c = 0; c < 4; ++c) {
        for (ControllerButton button : morv::input::CONTROLLER_BUTTONS) {
            console.tap(button, c);
        }
    }
    // Running frames after the taps lets any delayed change of state show up.
    console.frames(120);
    EXPECT_EQ(console->state(), end);
    EXPECT_TRUE(console.sounds(*end).empty());
}

} // namespace
