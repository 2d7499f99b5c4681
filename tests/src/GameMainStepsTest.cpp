// How a level plays its frames: as whole steps of 1/60 s, the time not yet
// played kept for later frames, at most a quarter of a second of them a
// frame, the step that ends the level its last.

#include "src/GameMain.h"

#include "src/LevelSuccess.h"
#include "src/Transition.h"
#include "src/ecs/Engine.h"
#include "src/ecs/UpdateSystem.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Health.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Flyer.h"
#include "src/shared/StepClock.h"
#include "tests/src/AttemptScript.h"
#include "tests/src/LevelFixture.h"

#include "kit/Random.h"
#include "morv/RNG.h"
#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace ecs::components;
using entities::units::Dasher;
using entities::units::Flyer;
using level_test::FRAME;
using level_test::LevelFixture;
using morv::input::ControllerButton;

// The times the level's engine is updated with: a system without members,
// the last of the level's.
class StepProbe : public ecs::UpdateSystem {
public:
    StepProbe() : UpdateSystem({}) {}
    void update(double dt) override { steps.push_back(dt); }
    std::vector<double> steps;
};

class GameMainStepsTest : public LevelFixture {
protected:
    // The level, current, with a probe on its engine.
    std::shared_ptr<GameMain> current(const std::string& map,
                                      std::shared_ptr<entities::units::UnitEntity> player,
                                      std::shared_ptr<GameMain::Attempts> prev = nullptr) {
        auto game = level(map, std::move(player), std::move(prev));
        probe = std::make_shared<StepProbe>();
        game->ecs_engine->addSystems({probe});
        console->setState(game);
        return game;
    }

    // The steps of the frames since the last call.
    std::vector<double> steps() {
        std::vector<double> taken;
        taken.swap(probe->steps);
        return taken;
    }

    std::shared_ptr<StepProbe> probe;
};

// Frames of any length play whole steps of 1/60 s: as many as their time
// holds with what earlier frames left, at most a quarter second's a frame.
TEST_F(GameMainStepsTest, FramesPlayWholeStepsOfASixtiethOfASecond) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        // Taken in turn for 60 frames.
        std::vector<double> frames;
        // The steps of each frame, in turn, or empty where only `total` is
        // checked.
        std::vector<std::size_t> steps;
        std::size_t total;
    };
    for (const Row& row : std::vector<Row>{
             {{FRAME}, {1}, 60},
             {{0.016, 0.017, 0.017}, {1}, 60},
             {{0.019, 0.014, 0.016, 0.017, 0.017}, {1}, 60},
             // 0.4 s and half a step.
             {{0.007, 0.007, 0.006}, {}, 24},
             {{0.033, 0.033, 0.034}, {2}, 120},
             {{0.05}, {3}, 180},
             {{0.25}, {15}, 900},
             {{30}, {15}, 900},
             {{1e9}, {15}, 900},
             {{inf}, {15}, 900},
             {{0, -0.5, nan}, {0}, 0},
         }) {
        current("intro", std::make_shared<Dasher>());
        std::size_t total = 0;
        for (std::size_t i = 0; i < 60; ++i) {
            consoleFrames(1, row.frames[i % row.frames.size()]);
            const std::vector<double> played = steps();
            EXPECT_EQ(played, std::vector<double>(played.size(), StepClock::STEP));
            if (!row.steps.empty()) {
                EXPECT_EQ(played.size(), row.steps[i % row.steps.size()])
                    << "frame " << i << " of " << row.frames.front();
            }
            total += played.size();
        }
        EXPECT_EQ(total, row.total) << row.frames.front();
    }
}

// Reaching the exit ends the frame: the level is left in the step the unit
// meets the band, and no step follows.
TEST_F(GameMainStepsTest, TheStepThatReachesTheExitIsTheFramesLast) {
    auto ram = std::make_shared<Dasher>();
    const auto game = current("intro", ram);
    posOf(*ram)->x = 56;
    posOf(*ram)->y = 40 + 7.5; // its hit box just in the band
    level_test::hold(pad(), {ControllerButton::UP});
    consoleFrames(1, 0.25);
    EXPECT_NE(std::dynamic_pointer_cast<LevelSuccess>(console->state()), nullptr);
    EXPECT_EQ(steps().size(), 1u);
}

// The hand-over to the shop two seconds after a death comes after as many
// steps in quarter-second frames as frames at 60 fps (122, the death's frame
// not counted), in the step that fires it: the rest of that frame is not
// played.
TEST_F(GameMainStepsTest, TheStepThatHandsOverAfterADeathIsTheFramesLast) {
    auto ram = std::make_shared<Dasher>();
    const auto game = current("intro", ram);
    consoleFrames(10);
    ram->add({std::make_shared<Damage>(1000)});
    consoleFrames(1);
    ASSERT_TRUE(game->show_dead);
    steps();
    int frames = 0;
    std::size_t lastFrameSteps = 0;
    std::size_t taken = 0;
    while (console->state() == game && frames < 20) {
        consoleFrames(1, 0.25);
        lastFrameSteps = steps().size();
        taken += lastFrameSteps;
        ++frames;
    }
    EXPECT_NE(std::dynamic_pointer_cast<Transition>(console->state()), nullptr);
    EXPECT_EQ(taken, 122u);
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(lastFrameSteps, 2u);
}

// A flyer firing on "battle": the entities of the level a second after one
// frame of 30 s or 1e9 s are those after a frame of a quarter second, which
// is all such a frame plays, and about as many as without it.
TEST_F(GameMainStepsTest, AfterAStallTheLevelHasItsUsualEntitiesWithinASecond) {
    auto entitiesAfter = [this](double stall) {
        // Every run draws the same numbers.
        morv::RNG::seed(7);
        kit::Random::seed(7);
        level_test::hold(pad(), {});
        const auto game = current("battle", std::make_shared<Flyer>());
        level_test::hold(pad(), {ControllerButton::A, ControllerButton::UP});
        consoleFrames(120);
        if (stall > 0) {
            consoleFrames(1, stall);
        }
        consoleFrames(60);
        return game->ecs_engine->ent_cnt();
    };
    const std::size_t without = entitiesAfter(0);
    const std::size_t quarter = entitiesAfter(0.25);
    EXPECT_EQ(entitiesAfter(30), quarter);
    EXPECT_EQ(entitiesAfter(1e9), quarter);
    EXPECT_LE(quarter, without + 10);
    EXPECT_GE(quarter + 10, without);
}

// Six recorded flyers fire on "battle" beside the player's; a frame of 1e9 s
// is 15 steps of the level, drawn once, and the level plays on as before.
TEST_F(GameMainStepsTest, AFrameOfAThousandMillionSecondsWithSixAttemptsIsFifteenSteps) {
    auto attempts = std::make_shared<GameMain::Attempts>();
    const std::vector<std::vector<ControllerButton>> ways{
        {ControllerButton::UP},    {ControllerButton::UP, ControllerButton::LEFT},
        {ControllerButton::LEFT},  {ControllerButton::UP, ControllerButton::RIGTH},
        {ControllerButton::RIGTH}, {ControllerButton::DOWN}};
    for (const auto& way : ways) {
        auto flyer = std::make_shared<Flyer>();
        const auto game = current("battle", flyer, attempts);
        std::vector<ControllerButton> held = way;
        held.push_back(ControllerButton::A);
        level_test::hold(pad(), held);
        consoleFrames(200);
        if (!game->show_dead) {
            flyer->add({std::make_shared<Damage>(flyer->get<Health>()->current)});
            consoleFrames(1);
        }
        ASSERT_TRUE(game->show_dead);
        level_test::hold(pad(), {});
    }
    ASSERT_EQ(attempts->size(), 6u);
    const auto game = current("battle", std::make_shared<Flyer>(), attempts);
    level_test::hold(pad(), {ControllerButton::A});
    consoleFrames(60);
    steps();
    consoleFrames(1, 1e9);
    EXPECT_EQ(steps(), std::vector<double>(15, StepClock::STEP));
    consoleFrames(60);
    EXPECT_EQ(steps().size(), 60u);
    EXPECT_EQ(console->state(), game);
}

} // namespace
