#include "src/entities/units/Dasher.h"

#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "tests/support/ScenarioEngine.h"

#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::units::Dasher;
using morv::input::ControllerButton;

class DasherTest : public ::testing::Test {
protected:
    // Where the ram stands now.
    morv::geom::Vec at() const {
        const auto p = ram->get<Pos>();
        return {p->x, p->y};
    }

    scenario::ScenarioEngine level;
    std::shared_ptr<Dasher> ram = level.player(std::make_shared<Dasher>(), 100, 120);
};

// A ram standing still does not charge: no dash, no sound.
TEST_F(DasherTest, StandingRamDoesNotCharge) {
    level.frame();
    level.press(ControllerButton::A);
    EXPECT_FALSE(ram->has<Dash>());
    EXPECT_EQ(level.engine.ent_cnt(), 1);
    level.frame();
    EXPECT_TRUE(level.sounds().empty());
    EXPECT_EQ(at().x, 100);
    EXPECT_EQ(at().y, 120);
}

// A moving ram charges at 250 pixels per second for 0.15 seconds in the
// direction it was moving, with one "dash" carried by an entity that leaves in
// the same frame; then it walks on at its own speed. Long frames play as
// frames at 60 fps do: nine steps of dash, then the step that ends it walks.
TEST_F(DasherTest, MovingRamCharges) {
    level.hold(ControllerButton::RIGTH);
    level.frame();
    const double x0 = at().x;
    level.press(ControllerButton::A);
    ASSERT_TRUE(ram->has<Dash>());
    EXPECT_EQ(level.engine.ent_cnt(), 2);
    level.frame(0.1);
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"dash"});
    EXPECT_EQ(level.engine.ent_cnt(), 1);
    EXPECT_NEAR(at().x - x0, 25, 1e-9);
    level.frame(0.05);
    EXPECT_NEAR(at().x - x0, 37.5, 1e-9);
    level.frame(0.1); // the dash's last step, then the ram's own 50 px/s
    EXPECT_FALSE(ram->has<Dash>());
    EXPECT_NEAR(at().x - x0, 37.5 + 6 * 50.0 / 60, 1e-9);
    EXPECT_EQ(ram->get<Speed>()->value, 50);
    EXPECT_TRUE(level.sounds().empty());
}

// Steered diagonally, the ram charges diagonally, at the dash speed along the
// diagonal; it keeps that heading while the dash lasts, whatever the pad says.
TEST_F(DasherTest, DiagonalCharge) {
    level.hold(ControllerButton::UP);
    level.hold(ControllerButton::LEFT);
    level.frame();
    const morv::geom::Vec start = at();
    level.press(ControllerButton::A);
    level.center();
    level.hold(ControllerButton::DOWN);
    level.frame(0.1);
    const double side = 25 / std::sqrt(2.0);
    EXPECT_NEAR(at().x - start.x, -side, 1e-9);
    EXPECT_NEAR(at().y - start.y, -side, 1e-9);
}

// A press while the dash lasts neither restarts it nor makes another sound.
TEST_F(DasherTest, NoSecondDashWhileDashing) {
    level.hold(ControllerButton::RIGTH);
    level.frame();
    const double x0 = at().x;
    level.press(ControllerButton::A);
    const auto dash = ram->get<Dash>();
    level.frame(0.1);
    level.sounds();
    level.release(ControllerButton::A);
    level.press(ControllerButton::A);
    EXPECT_EQ(ram->get<Dash>(), dash);
    EXPECT_EQ(level.engine.ent_cnt(), 1);
    level.frame(0.1);
    EXPECT_TRUE(level.sounds().empty());
    // One dash of nine steps at 60 fps in all, then three steps of walking.
    EXPECT_NEAR(at().x - x0, 9 * 250.0 / 60 + 3 * 50.0 / 60, 1e-9);
    EXPECT_FALSE(ram->has<Dash>());

    // Once it is over, the next press charges again.
    level.release(ControllerButton::A);
    level.press(ControllerButton::A);
    ASSERT_TRUE(ram->has<Dash>());
    EXPECT_NE(ram->get<Dash>(), dash);
    level.frame();
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"dash"});
}

} // namespace
