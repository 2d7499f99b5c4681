#include "src/entities/End.h"

#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Shooter.h"
#include "tests/src/entities/SmallLevel.h"
#include "tests/support/CleanState.h"

#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ecs::components;
using entities::End;
using entities::units::Dasher;
using entities::units::Shooter;
using morv::input::ControllerButton;
using small_level::ram;
using small_level::SmallLevel;

class EndTest : public test::SeededState<18> {};

// The zone of 40 x 20 given the point (100, 100) covers x 80 to 120 and y 90
// to 110: its box is centred on the point. A unit's box (6 x 7, its bottom
// 0.5 above its feet) that only touches it counts.
TEST_F(EndTest, ZoneIsCentredOnItsPoint) {
    struct Case {
        double x, y;
        bool ends;
    };
    const Case cases[] = {
        {100, 104, true},    {77, 100, true},     {76.9, 100, false}, {123, 100, true},
        {123.1, 100, false}, {130, 110, false},   {100, 90.5, true},  {100, 90.4, false},
        {100, 117.5, true},  {100, 117.6, false}, {139, 119, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        SmallLevel level;
        int calls = 0;
        level.add({std::make_shared<End>(100, 100, 40, 20, [&calls] { ++calls; })});
        level.player(std::make_shared<Dasher>(), c.x, c.y);
        level.frame();
        EXPECT_EQ(calls, c.ends ? 1 : 0);
    }
}

// The test runs in every frame of the player's overlap; the level's end
// function is what stops it in the game.
TEST_F(EndTest, CallsInEveryFrameOfThePlayersOverlap) {
    SmallLevel level;
    int calls = 0;
    level.add({std::make_shared<End>(100, 100, 40, 20, [&calls] { ++calls; })});
    level.player(std::make_shared<Dasher>(), 100, 104);
    for (int frame = 1; frame <= 3; ++frame) {
        level.frame();
        EXPECT_EQ(calls, frame);
    }
    EXPECT_EQ(std::make_shared<End>(0, 0, 1, 1, nullptr)->name(), "End");
}

// A replayed unit has no Controller: it does not end the level. A shot of the
// player's side hits the zone's ENEMY box and is spent there; the zone, with
// no health, stays as it was.
TEST_F(EndTest, ReplayedUnitsAndShotsDoNotEndTheLevel) {
    SmallLevel level;
    int calls = 0;
    auto end = level.add(std::make_shared<End>(100, 100, 40, 20, [&calls] { ++calls; }));
    level.ghost(ram(100, 104));
    level.player(std::make_shared<Shooter>(), 81, 135);
    level.frame();
    level.press(ControllerButton::A);
    level.release(ControllerButton::A);
    level.frame();
    const auto bullets = level.all("entities.Bullet");
    ASSERT_EQ(bullets.size(), 1u);
    const auto bullet = bullets[0];
    ASSERT_TRUE(level.runUntil([&] { return bullet->engine() == nullptr; }, 1));
    EXPECT_LT(bullet->get<Distance>()->traveled, 50);
    EXPECT_LE(bullet->get<Pos>()->y, 110.5);
    level.run(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(end->engine(), &level.engine);
}

} // namespace
