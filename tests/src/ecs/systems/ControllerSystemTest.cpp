#include "src/ecs/systems/ControllerSystem.h"

#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Facing.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include "morv/input/Controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::ControllerSystem;
using morv::input::ControllerButton;
using small_engine::CountingUnit;
using small_engine::install;
using small_engine::spawn;

class ControllerSystemTest : public ::testing::Test {
protected:
    void hold(const std::vector<ControllerButton>& buttons) {
        for (const ControllerButton b : {ControllerButton::UP, ControllerButton::DOWN,
                                         ControllerButton::LEFT, ControllerButton::RIGTH}) {
            pad.release(b);
        }
        for (const ControllerButton b : buttons) {
            pad.press(b);
        }
    }

    morv::input::Controller pad{0};
    ecs::Engine engine;
    std::shared_ptr<ControllerSystem> system = install<ControllerSystem>(engine, &pad);
};

// Each frame: the previous direction goes to prev, the pad's to the direction,
// and a non-zero one to Facing; a one-axis unit takes only straight directions.
TEST_F(ControllerSystemTest, PadSetsTheDirectionEveryFrame) {
    using B = ControllerButton;
    struct Row {
        std::string held;
        std::vector<B> buttons;
        bool oneAxis;
        double dx, dy;
        double facingX, facingY;
    };
    // Facing starts at (7, 7) in every row, the direction at (0.5, -0.5).
    const std::vector<Row> rows = {
        {"nothing", {}, false, 0, 0, 7, 7},
        {"right", {B::RIGTH}, false, 1, 0, 1, 0},
        {"up and left", {B::UP, B::LEFT}, false, -1, -1, -1, -1},
        {"left and right", {B::LEFT, B::RIGTH}, false, 0, 0, 7, 7},
        {"all four", {B::LEFT, B::RIGTH, B::UP, B::DOWN}, false, 0, 0, 7, 7},
        {"one axis: down", {B::DOWN}, true, 0, 1, 0, 1},
        {"one axis: left", {B::LEFT}, true, -1, 0, -1, 0},
        {"one axis: up and right", {B::UP, B::RIGTH}, true, 0, 0, 7, 7},
        {"one axis: left, right and up", {B::LEFT, B::RIGTH, B::UP}, true, 0, -1, 0, -1},
    };
    for (const Row& row : rows) {
        auto dir = std::make_shared<Direction>(0.5, -0.5);
        auto facing = std::make_shared<Facing>(7, 7);
        auto unit =
            spawn<CountingUnit>(engine, {std::make_shared<Controller>(row.oneAxis), dir, facing});
        hold(row.buttons);
        engine.update(1.0 / 60);
        EXPECT_EQ(dir->prev.dx, 0.5) << row.held;
        EXPECT_EQ(dir->prev.dy, -0.5) << row.held;
        EXPECT_EQ(dir->dx, row.dx) << row.held;
        EXPECT_EQ(dir->dy, row.dy) << row.held;
        EXPECT_EQ(facing->x, row.facingX) << row.held;
        EXPECT_EQ(facing->y, row.facingY) << row.held;
        engine.removeEntities({unit});
    }
}

TEST_F(ControllerSystemTest, PrevFollowsFrameByFrameAndFacingIsOptional) {
    auto dir = std::make_shared<Direction>(0, 0);
    spawn(engine, {std::make_shared<Controller>(), dir});
    hold({ControllerButton::RIGTH});
    engine.update(0.1);
    hold({ControllerButton::DOWN});
    engine.update(0.1);
    EXPECT_EQ(dir->prev.dx, 1);
    EXPECT_EQ(dir->prev.dy, 0);
    EXPECT_EQ(dir->dx, 0);
    EXPECT_EQ(dir->dy, 1);
    hold({});
    engine.update(0.1);
    EXPECT_EQ(dir->prev.dy, 1);
    EXPECT_EQ(dir->dy, 0);
}

// The listener runs on the press and release themselves, between frames, once
// per event for every unit driven; other buttons do nothing.
TEST_F(ControllerSystemTest, ButtonAStartsAndStopsTheActionsOfEveryUnit) {
    auto a = spawn<CountingUnit>(
        engine, {std::make_shared<Controller>(), std::make_shared<Direction>(0, 0)});
    auto b = spawn<CountingUnit>(
        engine, {std::make_shared<Controller>(true), std::make_shared<Direction>(0, 0)});
    auto notDriven = spawn<CountingUnit>(engine, {std::make_shared<Direction>(0, 0)});

    pad.press(ControllerButton::A);
    EXPECT_EQ(a->on, 1);
    EXPECT_EQ(b->on, 1);
    EXPECT_EQ(a->off, 0);
    pad.press(ControllerButton::B);
    pad.release(ControllerButton::START);
    pad.release(ControllerButton::A);
    EXPECT_EQ(a->on, 1);
    EXPECT_EQ(a->off, 1);
    EXPECT_EQ(b->off, 1);
    EXPECT_EQ(notDriven->on + notDriven->off, 0);
}

// A member that is not a unit used to end the program with "Invalid Cast" on
// the next press; it is passed over and the units are still called.
TEST_F(ControllerSystemTest, MembersThatAreNotUnitsArePassedOver) {
    auto plain = spawn(engine, {std::make_shared<Controller>(), std::make_shared<Direction>(0, 0)});
    auto unit = spawn<CountingUnit>(
        engine, {std::make_shared<Controller>(), std::make_shared<Direction>(0, 0)});
    ASSERT_EQ(system->ent_map().size(), 2u);
    pad.press(ControllerButton::A);
    pad.release(ControllerButton::A);
    EXPECT_EQ(unit->on, 1);
    EXPECT_EQ(unit->off, 1);
}

// A replayed unit stripped of its Controller in a newer level's engine is
// still listed by the old level's system, which is subscribed for good; it
// must not fire when the player presses A.
TEST_F(ControllerSystemTest, UnitThatLostItsControllerThroughAnotherEngineIsNotDriven) {
    auto unit = spawn<CountingUnit>(
        engine, {std::make_shared<Controller>(), std::make_shared<Direction>(0.5, 0)});
    ecs::Engine newer;
    newer.addEntities({unit});
    unit->remove_cls<Controller>();
    ASSERT_TRUE(system->ent_map().contains(unit->ID));
    pad.press(ControllerButton::A);
    pad.press(ControllerButton::RIGTH);
    engine.update(0.1);
    EXPECT_EQ(unit->on, 0);
    EXPECT_EQ(unit->get<Direction>()->dx, 0.5);
}

TEST_F(ControllerSystemTest, ShutdownAndDestructionEndTheListening) {
    auto unit = spawn<CountingUnit>(
        engine, {std::make_shared<Controller>(), std::make_shared<Direction>(0, 0)});
    ASSERT_EQ(pad.listeners.size(), 1u);
    system->shutdown();
    EXPECT_TRUE(pad.listeners.empty());
    pad.press(ControllerButton::A);
    EXPECT_EQ(unit->on, 0);

    // A system that is gone leaves a listener that does nothing.
    {
        ecs::Engine level;
        install<ControllerSystem>(level, &pad);
        spawn<CountingUnit>(level,
                            {std::make_shared<Controller>(), std::make_shared<Direction>(0, 0)});
    }
    ASSERT_EQ(pad.listeners.size(), 1u);
    pad.press(ControllerButton::A);
    pad.release(ControllerButton::A);
}

TEST_F(ControllerSystemTest, WithoutAControllerNothingIsSteered) {
    ecs::Engine level;
    install<ControllerSystem>(level, nullptr);
    auto dir = std::make_shared<Direction>(1, 1);
    spawn(level, {std::make_shared<Controller>(), dir});
    level.update(0.1);
    EXPECT_EQ(dir->dx, 0);
    EXPECT_EQ(dir->dy, 0);
}

} // namespace
