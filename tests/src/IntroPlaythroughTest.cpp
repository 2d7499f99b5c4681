// The intro played with the ram as a player plays it: up the path, three
// charges at each gate from a run-up, past the two archers, to the exit strip.
// The player watches the screen: where the ram stands and whether a gate
// still bars the way decide what it holds next.

#include "src/GameMain.h"

#include "src/LevelSuccess.h"
#include "src/ecs/Engine.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/units/Dasher.h"
#include "src/shared/GameData.h"
#include "tests/src/AttemptScript.h"
#include "tests/src/LevelFixture.h"

#include "tests/support/FrameImage.h"

#include "morv/FrameBuffer.h"
#include "morv/Rom.h"
#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using level_test::FRAME;
using level_test::LevelFixture;
using morv::input::ControllerButton;

// A run-up a little shorter than a full charge (250 px/s for 0.15 s), so the
// charge strikes in its last frame, at full strength.
constexpr double RUN_UP = 36;
// A player who has not reached the exit in two minutes has failed.
constexpr int PATIENCE = 120 * 60;

// Where the player heads for next: a point on the path, or the spot below a
// gate from which the ram charges until the gate is gone.
struct Waypoint {
    double x;
    double y;
    bool gate = false;
};

// Below the lower gate (its cells end at y 336, the ram's body is 4 pixels
// deep), through the corridor, below the upper gate (cells end at 192), then
// left through the gap in the northern wall to the exit strip.
const std::vector<Waypoint> ROUTE{{120, 470}, {120, 380},       {120, 340, true},
                                  {120, 240}, {120, 196, true}, {120, 140},
                                  {56, 100},  {56, 60},         {56, 10}};

class IntroPlaythroughTest : public LevelFixture {
protected:
    enum class Outcome { WON, DIED, STUCK };

    // The level's picture, for a person to look at: drawn only when frames are
    // written, so that the attempt itself runs the same either way.
    void save(GameMain& game, const std::string& name) const {
        if (!std::getenv("SKARNEL_FRAME_DIR")) {
            return;
        }
        morv::FrameBuffer picture(256, 240);
        game.render(picture);
        test::saveFrame(test::frameImage(picture, console->rom->palette), name);
    }

    // One attempt on the current level, until the level ends or the ram dies.
    Outcome attempt(const std::shared_ptr<GameMain>& game, const ecs::Entity& ram) {
        size_t next = 0;
        int charge = 0; // 0 run-up, 1 and 2 moving off, 3 the press, then the charge
        for (int frame = 0; frame < PATIENCE; ++frame) {
            if (console->state() != game) {
                save(*game, "intro-4-exit");
                return std::dynamic_pointer_cast<LevelSuccess>(console->state()) ? Outcome::WON
                                                                                 : Outcome::STUCK;
            }
            if (game->show_dead) {
                return Outcome::DIED;
            }
            const auto pos = posOf(ram);
            std::vector<ControllerButton> held;
            const auto toward = [&](double x, double y) {
                if (x < pos->x - 1) {
                    held.push_back(ControllerButton::LEFT);
                } else if (x > pos->x + 1) {
                    held.push_back(ControllerButton::RIGTH);
                }
                if (y < pos->y - 1) {
                    held.push_back(ControllerButton::UP);
                } else if (y > pos->y + 1) {
                    held.push_back(ControllerButton::DOWN);
                }
                return std::abs(x - pos->x) <= 1.5 && std::abs(y - pos->y) <= 1.5;
            };
            const Waypoint& to = ROUTE[next];
            if (to.gate && !gateAbove(*game, pos->y)) {
                save(*game, next < 3 ? "intro-2-lower-gate-open" : "intro-3-upper-gate-open");
                ++next;
                charge = 0;
                continue;
            }
            if (!to.gate) {
                if (toward(to.x, to.y) && next + 1 < ROUTE.size()) {
                    ++next;
                }
            } else if (charge == 0) {
                charge = toward(to.x, to.y + RUN_UP) ? 1 : 0;
            } else {
                // Moving before the press: a standing ram does not charge.
                held.push_back(ControllerButton::UP);
                if (charge == 3) {
                    held.push_back(ControllerButton::A);
                }
                charge = charge < 4 || ram.has<Dash>() ? charge + 1 : 0;
            }
            level_test::hold(pad(), held);
            console->update(FRAME);
            if (frame == 0) {
                save(*game, "intro-1-start");
            }
        }
        return Outcome::STUCK;
    }

    // Whether a gate still stands right above the ram.
    static bool gateAbove(const GameMain& game, double y) {
        for (const auto& gate : ofClass(game, "entities.Gate")) {
            if (posOf(*gate)->y < y && posOf(*gate)->y > y - 3 * RUN_UP) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(IntroPlaythroughTest, TheRamChargesBothGatesOpenAndOutlastsTheArchers) {
    auto prev = std::make_shared<GameMain::Attempts>();
    int attempts = 0;
    Outcome outcome = Outcome::DIED;
    std::shared_ptr<entities::units::Dasher> ram;
    std::shared_ptr<GameMain> game;
    while (outcome == Outcome::DIED && attempts < 3) {
        ++attempts;
        ram = std::make_shared<entities::units::Dasher>();
        game = level("intro", ram, prev);
        console->setState(game);
        outcome = attempt(game, *ram);
        level_test::hold(pad(), {});
    }
    ASSERT_EQ(outcome, Outcome::WON) << "after " << attempts << " attempts";
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(ofClass(*game, "entities.Gate").empty());
    EXPECT_GT(ram->get<Health>()->current, 0);
    // Both gates' coins reached the ram before the exit.
    EXPECT_EQ(data->money, 100);
}

} // namespace
