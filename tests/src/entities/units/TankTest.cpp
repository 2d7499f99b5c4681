#include "src/entities/units/Tank.h"

#include "src/ecs/components/Cooldown.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Update.h"
#include "src/entities/TankProjectile.h"
#include "tests/support/ScenarioEngine.h"

#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::TankProjectile;
using entities::units::Tank;
using morv::input::ControllerButton;

class TankTest : public ::testing::Test {
protected:
    std::vector<std::shared_ptr<TankProjectile>> shells() const {
        return level.registered<TankProjectile>();
    }
    // Presses and releases the action button; whether a shell left the tank.
    bool fires() {
        const std::size_t before = shells().size();
        level.press(ControllerButton::A);
        const bool fired = shells().size() > before;
        level.release(ControllerButton::A);
        return fired;
    }
    void wait(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            level.frame(0.1);
        }
    }

    scenario::ScenarioEngine level;
    std::shared_ptr<Tank> tank = level.player(std::make_shared<Tank>(), 100, 120);
};

// A shot starts a 3-second cooldown in which presses are lost, released or
// not; after it, a press fires again.
TEST_F(TankTest, OneShellPerCooldown) {
    level.frame();
    EXPECT_TRUE(fires());
    EXPECT_EQ(tank->cooldown->time, 3.0);
    wait(1);
    EXPECT_FALSE(fires());
    wait(1.5);
    EXPECT_FALSE(fires());
    wait(0.6);
    EXPECT_EQ(tank->cooldown->time, 0);
    EXPECT_TRUE(fires());
    EXPECT_EQ(shells().size(), 1u); // the first shell has long run its range
}

// Cooling down is not enough: the button must also have been released since
// the last shot. A press held through the whole cooldown fires once.
TEST_F(TankTest, HeldButtonFiresOnce) {
    level.frame();
    level.press(ControllerButton::A);
    EXPECT_EQ(shells().size(), 1u);
    wait(3.5);
    ASSERT_EQ(tank->cooldown->time, 0);
    level.press(ControllerButton::A); // down again without an up
    EXPECT_TRUE(shells().empty());
    EXPECT_FALSE(tank->can_fire);
    level.release(ControllerButton::A);
    EXPECT_TRUE(fires());
}

// The shell leaves from the tank's position the way the tank last moved, with
// its "tank_shot", and flies 100 pixels at 100 pixels per second. Held against
// two axes the tank stops and keeps its facing.
TEST_F(TankTest, ShellFollowsTheFacing) {
    level.hold(ControllerButton::LEFT);
    level.frames(3);
    level.hold(ControllerButton::UP); // up and left: stands still
    level.frame();
    const auto at = tank->get<Pos>();
    const double x = at->x;
    const double y = at->y;
    level.frame();
    EXPECT_EQ(at->x, x);
    EXPECT_EQ(at->y, y);

    ASSERT_TRUE(fires());
    const auto shell = shells().front();
    const auto pos = shell->get<Pos>();
    EXPECT_NE(pos, at);
    EXPECT_EQ(pos->x, x);
    EXPECT_EQ(pos->y, y);
    EXPECT_EQ(shell->get<Direction>()->dx, -1);
    EXPECT_EQ(shell->get<Direction>()->dy, 0);
    level.sounds();
    level.frame(0.25);
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"tank_shot"});
    EXPECT_NEAR(pos->x, x - 25, 1e-9);
    EXPECT_EQ(pos->y, y);
    level.frame(0.25);
    level.frame(0.25);
    level.frame(0.15);
    EXPECT_EQ(shells().size(), 1u);
    level.frame(0.1);
    EXPECT_TRUE(shells().empty());
    EXPECT_NEAR(shell->get<Distance>()->traveled, 100, 1e-9);
}

// A tank that fires before it was ever steered has a facing of (0, 0); its
// shell goes up, the way the tank's sprite points, and ends at its range
// instead of standing in the level for good.
TEST_F(TankTest, UnsteeredTankFiresUp) {
    level.frame();
    ASSERT_TRUE(fires());
    const auto shell = shells().front();
    EXPECT_EQ(shell->get<Direction>()->dx, 0);
    EXPECT_EQ(shell->get<Direction>()->dy, -1);
    wait(1.2);
    EXPECT_TRUE(shells().empty());
    EXPECT_NEAR(shell->get<Pos>()->y, 120 - 100, 1e-9);
}

// Every shell is made twice: one flies, the other is kept only in the
// recording's queue, at the same place and heading, never the same object.
TEST_F(TankTest, EveryShellIsKeptForTheReplay) {
    level.frame();
    ASSERT_TRUE(fires());
    // Kept with the frame just ended.
    const auto& entry = tank->get<Record>()->updates->back();
    ASSERT_TRUE(entry);
    const auto* spawn = entry->back().as<Update::SpawnArgs>();
    ASSERT_NE(spawn, nullptr);
    const auto kept = std::dynamic_pointer_cast<TankProjectile>(spawn->entity);
    ASSERT_NE(kept, nullptr);
    const auto shown = shells().front();
    EXPECT_NE(kept, shown);
    EXPECT_NE(kept->get<Pos>(), shown->get<Pos>());
    EXPECT_EQ(kept->get<Pos>()->x, shown->get<Pos>()->x);
    EXPECT_EQ(kept->get<Pos>()->y, shown->get<Pos>()->y);
    EXPECT_EQ(kept->get<Direction>()->dy, shown->get<Direction>()->dy);
    EXPECT_EQ(kept->get<Sound>()->soundName, "tank_shot");
    EXPECT_EQ(kept->engine(), nullptr);
}

// A shell's heading is read once: steering the tank afterwards does not turn it.
TEST_F(TankTest, ShellKeepsItsHeading) {
    level.hold(ControllerButton::DOWN);
    level.frame();
    ASSERT_TRUE(fires());
    level.center();
    level.hold(ControllerButton::RIGTH);
    level.frames(5);
    const auto shell = shells().front();
    EXPECT_EQ(shell->get<Direction>()->dx, 0);
    EXPECT_EQ(shell->get<Direction>()->dy, 1);
}

} // namespace
