#include "src/Menu.h"

#include "morv/Font.h"
#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/input/Controller.h"
#include "morv/input/ControllerEvent.h"
#include "src/Assets.h"
#include "src/GameMain.h"
#include "src/Transition.h"
#include "src/entities/units/Dasher.h"
#include "src/shared/GameData.h"
#include "tests/src/GameTestConsole.h"
#include "tests/support/CleanState.h"
#include "tests/support/FrameImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using morv::input::ControllerButton;

constexpr int32_t KEY_W = 87;
constexpr int32_t KEY_S = 83;
constexpr int32_t KEY_ENTER = 13;
constexpr int32_t KEY_UP_ARROW = 38;
constexpr int32_t KEY_DOWN_ARROW = 40;

class MenuTest : public test::CleanState {
protected:
    MenuTest() { console->setState(menu); }

    const morv::FrameBuffer& drawn() {
        console.frames(1);
        return menu->frameBuffer;
    }

    test::GameTestConsole console;
    std::shared_ptr<Menu> menu = std::make_shared<Menu>(*console);
};

TEST_F(MenuTest, TwoEntriesTheFirstSelected) {
    EXPECT_EQ(menu->items, (std::vector<std::u16string>{u"Новая игра", u"Выход"}));
    EXPECT_EQ(menu->current, 0);
}

// Colour 3 under the logo, centred on (128, 48), and the two entries
// centred on x = 128, the first on y = 172 and the next a line and two
// pixels lower; the bullet marks the selected one, two blanks the other.
TEST_F(MenuTest, TheLogoAndTheEntries) {
    const morv::Font& font = Assets::font(*console);
    const morv::Sprite& logo = Assets::sprite(*console, Menu::LOGO);
    const double second = 172 + font.lineHeight + 2;
    for (const int32_t current : {0, 1}) {
        SCOPED_TRACE(current);
        menu->current = current;
        const morv::FrameBuffer& picture = drawn();
        test::saveFrame(console.image(picture), "menu-" + std::to_string(current));
        EXPECT_EQ(test::spriteMismatch(picture, logo, 128, 48), "");
        EXPECT_EQ(test::textMismatch(picture, font,
                                     current == 0 ? u"• Новая игра" : u"  Новая игра", 128, 172,
                                     0.5, 0.5),
                  "");
        EXPECT_EQ(test::textMismatch(picture, font, current == 1 ? u"• Выход" : u"  Выход", 128,
                                     second, 0.5, 0.5),
                  "");
        // Nothing else: colour 3 around the logo and the two lines.
        for (int32_t y = 0; y < 240; ++y) {
            for (int32_t x = 0; x < 256; ++x) {
                // Half a pixel either way: an odd size puts the pivot between two.
                const int32_t halfW = (logo.width() + 1) / 2;
                const int32_t halfH = (logo.height() + 1) / 2;
                const bool logoBox =
                    x >= 128 - halfW && x < 128 + halfW && y >= 48 - halfH && y < 48 + halfH + 1;
                const bool lines = y >= 172 - font.lineHeight && y <= second + font.lineHeight;
                if (!logoBox && !lines) {
                    ASSERT_EQ(picture.get(x, y), 3) << x << ", " << y;
                }
            }
        }
    }
}

// The selection wraps both ways and answers W and S (controller 0) as well
// as the arrow keys (controller 1); every move plays "select" once. Other
// buttons, and buttons going up, do nothing.
TEST_F(MenuTest, MovesWrapAndPlaySelect) {
    struct Case {
        const char* what;
        std::function<void(test::GameTestConsole&)> press;
        int32_t from;
        int32_t to;
        size_t sounds;
    };
    const std::vector<Case> cases = {
        {"UP on the first", [](auto& c) { c.tap(ControllerButton::UP); }, 0, 1, 1},
        {"DOWN on the last", [](auto& c) { c.tap(ControllerButton::DOWN); }, 1, 0, 1},
        {"DOWN on the first", [](auto& c) { c.tap(ControllerButton::DOWN); }, 0, 1, 1},
        {"W", [](auto& c) { c.key(KEY_W); }, 0, 1, 1},
        {"S", [](auto& c) { c.key(KEY_S); }, 1, 0, 1},
        {"arrow up", [](auto& c) { c.key(KEY_UP_ARROW); }, 1, 0, 1},
        {"arrow down", [](auto& c) { c.key(KEY_DOWN_ARROW); }, 0, 1, 1},
        {"UP of controller 3", [](auto& c) { c.tap(ControllerButton::UP, 3); }, 0, 1, 1},
        {"twice DOWN",
         [](auto& c) { c.tap(ControllerButton::DOWN), c.tap(ControllerButton::DOWN); }, 0, 0, 2},
        {"LEFT", [](auto& c) { c.tap(ControllerButton::LEFT); }, 0, 0, 0},
        {"RIGTH", [](auto& c) { c.tap(ControllerButton::RIGTH); }, 1, 1, 0},
        {"A", [](auto& c) { c.tap(ControllerButton::A); }, 0, 0, 0},
        {"UP held down only releases", [](auto& c) { c->ctrl(0)->release(ControllerButton::UP); },
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu = std::make_shared<Menu>(*console);
        console->setState(menu);
        menu->current = c.from;
        c.press(console);
        EXPECT_EQ(menu->current, c.to);
        EXPECT_EQ(console.sounds(*menu), std::vector<std::string>(c.sounds, "select"));
        EXPECT_EQ(console->state(), menu);
    }
}

// Enter on "Новая игра": a transition from the menu into the first map with
// a ram, a new play-through and no earlier attempts; no sound. A second
// START while it runs reaches the transition, which ignores it.
TEST_F(MenuTest, EnterStartsAPlayThroughOnTheFirstMap) {
    console.key(KEY_ENTER);
    auto transition = std::dynamic_pointer_cast<Transition>(console->state());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->from, menu);
    auto level = std::dynamic_pointer_cast<GameMain>(transition->to);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->map_name, "intro");
    EXPECT_NE(std::dynamic_pointer_cast<entities::units::Dasher>(level->player), nullptr);
    ASSERT_NE(level->data, nullptr);
    EXPECT_EQ(level->data->money, 0);
    EXPECT_EQ(level->data->known_units, std::vector<std::string>{"ram"});
    ASSERT_NE(level->prev_recorded, nullptr);
    EXPECT_TRUE(level->prev_recorded->empty());
    EXPECT_TRUE(console.sounds(*menu).empty());

    console.frames(10);
    console.key(KEY_ENTER);
    console.tap(ControllerButton::START, 0);
    console.key(KEY_S);
    EXPECT_EQ(console->state(), transition);
    EXPECT_EQ(transition->to, level);
    EXPECT_EQ(menu->current, 0);

    console.frames(100);
    EXPECT_EQ(console->state(), level);
    EXPECT_EQ(std::find(console.bios->calls.begin(), console.bios->calls.end(), "shutdown"),
              console.bios->calls.end());
}

// START of any controller confirms: the menu does not ask which one sent it
// (a game pad's start control presses START of controller 0 too).
TEST_F(MenuTest, StartOfAnyControllerConfirms) {
    console.tap(ControllerButton::START, 2);
    EXPECT_NE(std::dynamic_pointer_cast<Transition>(console->state()), nullptr);
}

TEST_F(MenuTest, ExitPowersTheConsoleOff) {
    console.key(KEY_S);
    console.key(KEY_ENTER);
    EXPECT_EQ(console.bios->calls.back(), "shutdown");
    EXPECT_EQ(console->state(), menu);
}

// A menu that is not the current screen has nothing to leave from.
TEST_F(MenuTest, AMenuNotCurrentStartsNothing) {
    auto other = std::make_shared<Menu>(*console);
    other->controllerEvent(
        morv::input::ControllerEvent::BUTTON_DOWN(console->ctrl(0), ControllerButton::START));
    EXPECT_EQ(console->state(), menu);
}

} // namespace
