/*
 * Tests the screen shown when a level is won, built over the "intro" level with a Dasher as the
 * player. The fixture first runs the level as the current screen for 30 frames, then switches to
 * the success screen, so there is a level picture to freeze. The tests compare the drawn title and
 * prompt against the game font and the level's own render. They check that the picture stays
 * unchanged over time, that the prompt follows whatever key is bound to START, and that START
 * records the attempt and starts a transition to either a shop or the end screen.
 */
#include "src/LevelSuccess.h"

#include "morv/Font.h"
#include "morv/MORV.h"
#include "morv/input/Controller.h"
#include "morv/input/ControllerEvent.h"
#include "morv/input/Keyboard.h"
#include "src/Assets.h"
#include "src/GameMain.h"
#include "src/Shop.h"
#include "src/TheEnd.h"
#include "src/Transition.h"
#include "src/entities/units/Dasher.h"
#include "src/shared/GameData.h"
#include "tests/src/GameTestConsole.h"
#include "tests/support/CleanState.h"
#include "tests/support/FrameImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using morv::input::ControllerButton;

// These are the key codes the console keyboard receives. Enter is the key the default prompt names
// for START.
constexpr int32_t KEY_ENTER = 13;
constexpr int32_t KEY_SPACE = 32;

class LevelSuccessTest : public test::SeededState<11> {
protected:
    // The order matters: the level must run as the current screen before the success screen takes
    // over, so the frozen picture shows something.
    LevelSuccessTest() {
        console->setState(level);
        console.frames(30);
        console->setState(success);
    }

    // Returns an empty string when the text, drawn in the game font at (x, y) with the given
    // pivot, matches the picture.
    std::string shows(const morv::FrameBuffer& picture, std::u16string_view text, double x,
                      double y, double pivotX, double pivotY) {
        return test::textMismatch(picture, Assets::font(*console), text, x, y, pivotX, pivotY);
    }

    test::GameTestConsole console;
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
    std::shared_ptr<GameMain> level = std::make_shared<GameMain>(
        *console, "intro", data, std::make_shared<entities::units::Dasher>());
    std::shared_ptr<LevelSuccess> success = std::make_shared<LevelSuccess>(*console, level);
};

// The finished level, frozen, under "Миссия Выполнена!" and the prompt
// naming the key on START, its bottom two pixels above the picture's.
TEST_F(LevelSuccessTest, TheFrozenLevelTheTitleAndThePrompt) {
    console.frames(1);
    const std::vector<uint8_t> first(success->frameBuffer.data().begin(),
                                     success->frameBuffer.data().end());
    test::saveFrame(console.image(success->frameBuffer), "level-success");
    // A pivot of (0.5, 0.5) at (128, 120) centres the title on the 256x240 picture. A pivot of 1.0
    // at y 238 puts the prompt's bottom edge two pixels above the picture's bottom.
    EXPECT_EQ(shows(success->frameBuffer, u"Миссия Выполнена!", 128, 120, 0.5, 0.5), "");
    EXPECT_EQ(shows(success->frameBuffer, u"ENTER - Продолжить", 128, 238, 0.5, 1.0), "");

    // Under the texts, the level's own picture.
    morv::FrameBuffer alone(256, 240);
    level->render(alone);
    int32_t same = 0;
    // Only rows 0 to 99 are compared. They lie above the centred title, so every pixel there must
    // come from the level's own render.
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            same += alone.get(x, y) == success->frameBuffer.get(x, y);
        }
    }
    EXPECT_EQ(same, 256 * 100);

    console.frames(60);
    const std::vector<uint8_t> later(success->frameBuffer.data().begin(),
                                     success->frameBuffer.data().end());
    // After 60 more frames the bytes are identical, so the level behind the texts is not being
    // updated.
    EXPECT_EQ(later, first);

    // The prompt follows the binding, frame by frame.
    console->keyboard->map(KEY_SPACE, ControllerButton::START);
    console.frames(1);
    EXPECT_EQ(shows(success->frameBuffer, u"SPACE - Продолжить", 128, 238, 0.5, 1.0), "");
}

// START records the won attempt and opens the shop for the next map through
// a transition from this screen; one press builds one shop.
TEST_F(LevelSuccessTest, StartOpensTheShopForTheNextMap) {
    // A and UP neither leave the screen nor record anything.
    console.tap(ControllerButton::A);
    console.tap(ControllerButton::UP);
    EXPECT_EQ(console->state(), success);
    EXPECT_TRUE(level->prev_recorded->empty());

    console.key(KEY_ENTER);
    ASSERT_EQ(level->prev_recorded->size(), 1u);
    // The recorded attempt is the level's own player.
    EXPECT_EQ(level->prev_recorded->front(), level->player);
    auto transition = std::dynamic_pointer_cast<Transition>(console->state());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->from, success);
    auto shop = std::dynamic_pointer_cast<Shop>(transition->to);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->go_next);
    EXPECT_EQ(shop->game->map_name, "intro");
    EXPECT_EQ(shop->game->prev_recorded, level->prev_recorded);

    // Neither a second Enter nor a direct START button-down during the transition records again or
    // replaces the transition.
    console.key(KEY_ENTER);
    success->controllerEvent(
        morv::input::ControllerEvent::BUTTON_DOWN(console->ctrl(0), ControllerButton::START));
    EXPECT_EQ(level->prev_recorded->size(), 1u);
    EXPECT_EQ(console->state(), transition);
    // 100 frames are enough for the transition to hand over to the shop.
    console.frames(100);
    EXPECT_EQ(console->state(), shop);
}

// A completed map that names no next map has no shop to open: START leads
// to the victory screen.
TEST_F(LevelSuccessTest, WithoutANextMapStartLeadsToTheVictory) {
    level->next = std::nullopt;
    console.key(KEY_ENTER);
    auto transition = std::dynamic_pointer_cast<Transition>(console->state());
    ASSERT_NE(transition, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TheEnd>(transition->to), nullptr);
    console.frames(100);
    EXPECT_NE(std::dynamic_pointer_cast<TheEnd>(console->state()), nullptr);
}

} // namespace
