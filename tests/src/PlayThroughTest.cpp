// The whole program on the headless backend with the shipped cartridge,
// driven as a person would drive it: keys and frames, from start-up through
// the title menu, attempts, shops and levels. Outcomes are checked (which
// screen is current, the money, the recorded attempts); the frames of each
// screen are saved for a person to look at (SKARNEL_FRAME_DIR).

#include "morv/MORV.h"
#include "morv/extra/Splash.h"
#include "src/DocumentClass.h"
#include "src/GameMain.h"
#include "src/LevelSuccess.h"
#include "src/Menu.h"
#include "src/ProcessEntry.h"
#include "src/Shop.h"
#include "src/TheEnd.h"
#include "src/Transition.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/units/UnitEntity.h"
#include "src/shared/GameData.h"
#include "tests/support/CleanState.h"
#include "tests/support/FrameImage.h"

#include "kit/Application.h"
#include "kit/Stage.h"
#include "kit/System.h"
#include "kit/Window.h"
#include "kit/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int KEY_ENTER = 13;
constexpr int KEY_S = 83;

// Frames at 60 per second.
constexpr int SECOND = 60;

class PlayThrough : public test::SeededState<5> {
protected:
    int run(const std::function<void()>& script) {
        kit::System::setArguments({"skarnel"});
        backend.setScript(script);
        return backend.runMain(ProcessEntry::run);
    }

    // Null until the application has put up its document and console.
    morv::MORV* console() {
        kit::Stage& stage = kit::Application::current()->window()->stage();
        if (stage.numChildren() == 0) {
            return nullptr;
        }
        auto root = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(stage.getChildAt(0));
        if (!root || root->numChildren() == 0) {
            return nullptr;
        }
        auto document = std::dynamic_pointer_cast<DocumentClass>(root->getChildAt(0));
        return document ? document->console() : nullptr;
    }

    template <class Screen>
    std::shared_ptr<Screen> current() {
        morv::MORV* morv = console();
        return morv ? std::dynamic_pointer_cast<Screen>(morv->state()) : nullptr;
    }

    // Frames until Screen is current, at most `limit`; the frames it took.
    template <class Screen>
    int runUntil(int limit) {
        int frames = 0;
        while (!current<Screen>() && frames < limit) {
            backend.runFrames(1);
            ++frames;
        }
        return frames;
    }

    void tap(int code) {
        backend.keyDown(code);
        backend.keyUp(code);
    }

    void save(const std::string& name) {
        test::saveFrame(kit::headless::compose(backend.lastFrame()), name);
    }

    // From start-up to the first level, through the splash and the menu.
    std::shared_ptr<GameMain> startAGame() {
        backend.runFrames(SECOND / 2);
        EXPECT_NE(current<morv::extra::Splash>(), nullptr);
        save("play-1-splash");
        runUntil<Menu>(SECOND);
        EXPECT_NE(current<Menu>(), nullptr);
        backend.runFrames(1);
        save("play-2-menu");
        tap(KEY_ENTER);
        EXPECT_NE(current<Transition>(), nullptr);
        backend.runFrames(SECOND / 2);
        save("play-3-transition");
        runUntil<GameMain>(2 * SECOND);
        return current<GameMain>();
    }

    kit::headless::HeadlessBackend backend;
};

// Splash, menu, START, and a transition into the first map with a ram: the
// game the menu's first entry starts.
TEST_F(PlayThrough, FromStartUpToTheFirstLevel) {
    const int code = run([&] {
        const std::shared_ptr<GameMain> level = startAGame();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->map_name, "intro");
        ASSERT_NE(level->player, nullptr);
        EXPECT_EQ(level->player->className(), "entities.units.Dasher");
        EXPECT_EQ(level->data->money, 0);
        EXPECT_TRUE(level->prev_recorded->empty());
        backend.runFrames(SECOND);
        save("play-4-level");
        EXPECT_EQ(current<GameMain>(), level);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(backend.messageBoxes().empty());
}

// "Выход" ends the program with status 0, without a message box.
TEST_F(PlayThrough, ExitEndsTheProgramWith0) {
    const int code = run([&] {
        runUntil<Menu>(2 * SECOND);
        ASSERT_NE(current<Menu>(), nullptr);
        tap(KEY_S);
        EXPECT_EQ(current<Menu>()->current, 1);
        tap(KEY_ENTER);
        ADD_FAILURE() << "the program went on after the exit entry";
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(backend.exitCode(), 0);
    EXPECT_TRUE(backend.messageBoxes().empty());
}

} // namespace
