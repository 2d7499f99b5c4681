/*
 * Implements the game test console, a TestConsole on the shipped cartridge set up by
 * MORVConfig::main, with helpers that tap buttons and keys, run BIOS frames and name the sounds on
 * a state's mixer. It also compares a picture against text or a sprite drawn alone on a blank
 * bitmap of the same size, and reports the first pixel that differs.
 */
#include "tests/src/GameTestConsole.h"

#include "morv/Rom.h"
#include "morv/Sprite.h"
#include "morv/State.h"
#include "morv/audio/AudioBufferCache.h"
#include "morv/audio/AudioMixer.h"
#include "morv/input/Controller.h"
#include "morv/input/Keyboard.h"
#include "src/MORVConfig.h"
#include "src/shared/Utils.h"
#include "tests/support/FrameImage.h"
#include "tests/support/TestAudio.h"

namespace test {

namespace {

std::shared_ptr<morv::Rom> shippedRom() {
    // The config is built only on first use; later consoles reuse its cartridge.
    if (!MORVConfig::morvConfig) {
        MORVConfig::init();
    }
    return MORVConfig::morvConfig->rom;
}

// Checks the drawn pixels in row order, skipping colour 0, and reports the first that differs as
// "(x, y) is p, not w"; the result is empty when all of them match.
std::string firstDifference(const morv::Bitmap& picture, const morv::Bitmap& drawn) {
    for (int32_t y = 0; y < drawn.height(); ++y) {
        for (int32_t x = 0; x < drawn.width(); ++x) {
            const int32_t want = drawn.get(x, y);
            if (want != 0 && picture.get(x, y) != want) {
                // Appended, not "literal" + string: GCC 12 warns falsely on that.
                std::string where = "(";
                where += std::to_string(x);
                where += ", ";
                where += std::to_string(y);
                where += ") is ";
                where += std::to_string(picture.get(x, y));
                where += ", not ";
                where += std::to_string(want);
                return where;
            }
        }
    }
    return "";
}

} // namespace

std::string textMismatch(const morv::Bitmap& picture, const morv::Font& font,
                         std::u16string_view text, double x, double y, double pivotX,
                         double pivotY) {
    // A blank bitmap of the picture's size keeps both images' coordinates aligned.
    morv::Bitmap drawn(picture.width(), picture.height());
    Utils::text_shadow(drawn, font, text, x, y, pivotX, pivotY);
    return firstDifference(picture, drawn);
}

std::string spriteMismatch(const morv::Bitmap& picture, const morv::Sprite& sprite, double x,
                           double y) {
    morv::Bitmap drawn(picture.width(), picture.height());
    morv::Sprite::sprite_pivot_xy(drawn, sprite, x, y);
    return firstDifference(picture, drawn);
}

GameTestConsole::GameTestConsole() : TestConsole(shippedRom()) {
    MORVConfig::main(*console);
}

void GameTestConsole::tap(morv::input::ControllerButton button, int32_t controller) {
    // Press and release happen between frames, so the next frame sees the button as tapped.
    console->ctrl(controller)->press(button);
    console->ctrl(controller)->release(button);
}

void GameTestConsole::key(int32_t code) {
    console->keyboard->keyDown(code);
    console->keyboard->keyUp(code);
}

void GameTestConsole::frames(int32_t count, double dt) {
    bios->frames(count, dt);
}

std::vector<std::string> GameTestConsole::sounds(const morv::State& state) const {
    std::vector<std::string> names;
    for (const std::shared_ptr<morv::audio::AudioChannel>& channel : state.audio->playing()) {
        const auto* played = dynamic_cast<const TestChannel*>(channel.get());
        // "?" marks a channel that is not a TestChannel or whose buffer is in no cache entry; if
        // several ids share a buffer, the last one wins.
        std::string name = "?";
        for (const auto& [id, buffer] : console->audioBufferCache->buffers()) {
            if (played != nullptr && buffer == played->buffer) {
                name = id;
            }
        }
        names.push_back(name);
    }
    return names;
}

kit::headless::Image GameTestConsole::image(const morv::Bitmap& bitmap) const {
    return frameImage(bitmap, console->rom->palette);
}

} // namespace test
