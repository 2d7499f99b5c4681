#include "src/entities/Archer.h"

#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Timer.h"
#include "tests/src/entities/SmallLevel.h"
#include "tests/support/CleanState.h"

#include "kit/Random.h"
#include "morv/RNG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace ecs::components;
using entities::Archer;
using small_level::ram;
using small_level::SmallLevel;

class ArcherTest : public test::SeededState<18> {};

constexpr double AX = 120;
constexpr double AY = 100;

// An archer whose first shot comes in the first frame: the platform's random
// gives 0 for its first phase.
std::shared_ptr<Archer> archer(double x = AX, double y = AY) {
    kit::Random::setSource([] { return 0.0; });
    auto a = std::make_shared<Archer>(x, y);
    kit::Random::setSource(nullptr);
    return a;
}

// The archer aims only at units level with it or below it (y grows down)
// within 75 pixels, the boundary included; the arrow heads for where the unit
// stands and may fly 75 pixels.
TEST_F(ArcherTest, AimsAtUnitsLevelOrBelowWithin75) {
    struct Case {
        double dx, dy;
        bool aimed;
    };
    const Case cases[] = {
        {0, -1, false}, {0, -0.001, false}, {-30, -20, false},     {75, 0, true},
        {-75, 0, true}, {75.01, 0, false},  {45, 60, true},        {-45, 60, true},
        {0, 75, true},  {0, 75.01, false},  {53.04, 53.04, false}, {10, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        SmallLevel level;
        level.add({archer()});
        level.ghost(ram(AX + c.dx, AY + c.dy));
        level.frame();
        const auto arrows = level.all("entities.Arrow");
        ASSERT_EQ(arrows.size(), c.aimed ? 1u : 0u);
        if (c.aimed) {
            const double length = std::hypot(c.dx, c.dy);
            const auto dir = arrows[0]->get<Direction>();
            EXPECT_NEAR(dir->dx, c.dx / length, 1e-12);
            EXPECT_NEAR(dir->dy, c.dy / length, 1e-12);
            EXPECT_EQ(arrows[0]->get<Distance>()->max, 75);
        }
    }
}

// Only an entity with an Invader tag and a PLAYER box is a target: a
// player's bullet (no tag) and an invader whose box is in another group are
// not.
TEST_F(ArcherTest, AimsOnlyAtInvadersWithPlayerBoxes) {
    SmallLevel level;
    auto bullet = std::make_shared<ecs::Entity>();
    bullet->add(
        {std::make_shared<Pos>(AX, AY + 20),
         std::make_shared<Hitbox>(HitGroup::PLAYER, std::vector<HitGroup>{HitGroup::ENEMY}, 1, 1)});
    auto odd = std::make_shared<ecs::Entity>();
    odd->add(
        {std::make_shared<Pos>(AX, AY + 30), std::make_shared<Invader>(),
         std::make_shared<Hitbox>(HitGroup::PLAYER_PROJECTILE, std::vector<HitGroup>{}, 3, 3)});
    level.add({archer(), bullet, odd});
    level.run(1);
    EXPECT_EQ(level.count("entities.Arrow"), 0u);
}

// The target is drawn with the console's RNG among the units in sight; the
// first phase of the timer comes from the platform's random (replacing the
// RNG's source does not change it), and then it shoots every half second.
TEST_F(ArcherTest, ChoosesAtRandomEveryHalfSecond) {
    SmallLevel level;
    auto left = ram(AX - 40, AY + 10);
    auto right = ram(AX + 40, AY + 10);
    kit::Random::setSource([] { return 0.6; });
    morv::RNG::rnd = [] { return 0.99; };
    auto a = std::make_shared<Archer>(AX, AY);
    EXPECT_DOUBLE_EQ(a->get<Timer>()->time, 0.3);
    level.add({a});
    level.ghost(left);
    level.ghost(right);
    // The heading of each arrow, as it is first seen.
    std::map<std::int32_t, double> shots;
    auto look = [&] {
        for (const auto& arrow : level.all("entities.Arrow")) {
            shots.emplace(arrow->ID, arrow->get<Direction>()->dx);
        }
        return !shots.empty();
    };
    ASSERT_TRUE(level.runUntil(look, 0.3 + small_level::DT));
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_GT(shots.begin()->second, 0);

    morv::RNG::rnd = [] { return 0.0; };
    ASSERT_TRUE(level.runUntil([&] { return look() && shots.size() > 1; }, 0.5 + small_level::DT));
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_LT(shots.rbegin()->second, 0);
}

// A target on the archer's own spot gives no heading: the arrow flies
// straight down and spends its range like any other instead of standing
// there for good.
TEST_F(ArcherTest, TargetOnTheArchersSpotGetsAFlightDown) {
    SmallLevel level;
    level.add({archer()});
    level.ghost(ram(AX, AY));
    level.frame();
    const auto arrows = level.all("entities.Arrow");
    ASSERT_EQ(arrows.size(), 1u);
    const auto arrow = arrows[0];
    EXPECT_EQ(arrow->get<Direction>()->dx, 0);
    EXPECT_EQ(arrow->get<Direction>()->dy, 1);
    EXPECT_TRUE(level.runUntil([&] { return arrow->engine() == nullptr; }, 1));
    EXPECT_GE(arrow->get<Distance>()->traveled, 75);
    EXPECT_NEAR(arrow->get<Pos>()->x, AX, 1e-9);
    EXPECT_GT(arrow->get<Pos>()->y, AY + 74);
}

// An archer shoots every half second of play, also when the frames are long:
// as many arrows in ten seconds of 0.1 s frames, or of 0.25 s ones, as at 60
// frames a second.
TEST_F(ArcherTest, ShootsAsOftenPerSecondOfPlayInLongFrames) {
    auto arrowsIn = [](double dt) {
        SmallLevel level;
        level.add({archer()});
        level.ghost(ram(AX + 60, AY + 10));
        std::set<std::int32_t> arrows;
        // Every step, before its hits: no arrow is missed.
        level.watch([&] {
            for (const auto& arrow : level.all("entities.Arrow")) {
                arrows.insert(arrow->ID);
            }
        });
        for (double played = 0; played < 10 - 1e-9; played += dt) {
            level.frame(dt);
        }
        return arrows.size();
    };
    const std::size_t atSixty = arrowsIn(small_level::DT);
    EXPECT_GE(atSixty, 19u);
    EXPECT_EQ(arrowsIn(0.1), atSixty);
    EXPECT_EQ(arrowsIn(0.25), atSixty);
}

} // namespace
