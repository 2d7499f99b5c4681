#pragma once

// A console on the test BIOS with the shipped cartridge, set up as the
// game's main sets it up (the font "russian", the keys of controller 0), its
// start-up splash still current: for tests that put one screen of the game
// in front and drive it. Frames, buttons and keys come from the test.

#include "morv/input/ControllerButton.h"
#include "tests/support/TestConsole.h"

#include "kit/headless/Image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morv {
class Bitmap;
class Font;
class Sprite;
class State;
} // namespace morv

namespace test {

struct GameTestConsole : TestConsole {
    static constexpr double FPS60 = 1.0 / 60;

    GameTestConsole();

    // A button of a controller pressed and let go.
    void tap(morv::input::ControllerButton button, int32_t controller = 0);
    // A key pressed and let go.
    void key(int32_t code);
    void frames(int32_t count, double dt = FPS60);

    // The sounds started on the state's own mixer, by name, in order.
    std::vector<std::string> sounds(const morv::State& state) const;
    // The picture as the cartridge's palette shows it.
    kit::headless::Image image(const morv::Bitmap& bitmap) const;
};

// Empty when every pixel of the text, drawn with its shadow (Utils::text_shadow)
// at that point and pivot, shows in the picture; else the first that does not.
std::string textMismatch(const morv::Bitmap& picture, const morv::Font& font,
                         std::u16string_view text, double x, double y, double pivotX = 0,
                         double pivotY = 0);
// The same for frame 0 of a sprite centred on (x, y).
std::string spriteMismatch(const morv::Bitmap& picture, const morv::Sprite& sprite, double x,
                           double y);

} // namespace test
