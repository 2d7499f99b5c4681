#include "src/entities/Knight.h"

#include "src/ecs/components/Approach.h"
#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/GoldAmount.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/KnightSpawn.h"
#include "src/entities/units/Dasher.h"
#include "tests/src/entities/SmallLevel.h"
#include "tests/support/CleanState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::Knight;
using entities::KnightSpawn;
using entities::units::Dasher;
using small_level::health;
using small_level::ram;
using small_level::SmallLevel;

class KnightTest : public test::SeededState<18> {};

double distance(const ecs::Entity& a, const ecs::Entity& b) {
    const auto pa = a.get<Pos>();
    const auto pb = b.get<Pos>();
    return std::hypot(pa->x - pb->x, pa->y - pb->y);
}

int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// A knight's timer starts at 0 and it chooses its target before the timer
// runs: spawned within 40 pixels of an invader, it strikes it for 5 in the
// very frame it appears, with "hit0". One farther away is only chased.
TEST_F(KnightTest, SpawnedWithinReachStrikesInThatFrame) {
    struct Case {
        double distance;
        bool struck;
    };
    for (const Case c : {Case{35, true}, Case{40, true}, Case{45, false}}) {
        SCOPED_TRACE(c.distance);
        SmallLevel level;
        level.add({std::make_shared<KnightSpawn>(std::make_shared<Pos>(120, 120))});
        auto invader = level.player(std::make_shared<Dasher>(), 120, 120 + c.distance);
        level.sounds();
        level.frame();
        EXPECT_EQ(health(*invader), c.struck ? 20 : 25);
        EXPECT_EQ(count(level.sounds(), "hit0"), c.struck ? 1 : 0);
    }
}

// Two knights striking one target in one frame deal 5 in all: the second
// damage request replaces the first. A second later both strike again.
TEST_F(KnightTest, TwoStrikesInOneFrameDealFive) {
    SmallLevel level;
    auto invader = level.player(std::make_shared<Dasher>(), 125, 140);
    level.add({std::make_shared<KnightSpawn>(std::make_shared<Pos>(120, 120)),
               std::make_shared<KnightSpawn>(std::make_shared<Pos>(130, 120)), invader});
    level.sounds();
    level.frame();
    EXPECT_EQ(level.count("entities.Knight"), 2u);
    EXPECT_EQ(health(*invader), 20);
    EXPECT_EQ(level.sounds(), (std::vector<std::string>{"hit0", "spawn"}));
    level.runUntil([&] { return health(*invader) < 20; }, 1.5);
    EXPECT_EQ(health(*invader), 15);
}

// A knight whose target leaves the engine or its 40-pixel reach turns to the
// next nearest invader within reach, and stands still at once when there is
// none.
TEST_F(KnightTest, TurnsToTheNextInvaderOrStops) {
    enum class Leaves { ENGINE, REACH };
    for (const Leaves how : {Leaves::ENGINE, Leaves::REACH}) {
        SCOPED_TRACE(how == Leaves::ENGINE ? "engine" : "reach");
        SmallLevel level;
        auto knight = std::make_shared<Knight>(std::make_shared<Pos>(120, 120));
        level.add({knight});
        auto nearer = level.ghost(ram(120, 140));
        auto next = level.ghost(ram(155, 120));
        auto leave = [&](const std::shared_ptr<ecs::Entity>& e) {
            if (how == Leaves::ENGINE) {
                level.engine.removeEntities({e});
            } else {
                e->get<Pos>()->y += 200;
            }
        };
        level.frame();
        EXPECT_EQ(knight->get<Closest>()->target, nearer);
        EXPECT_EQ(knight->get<Approach>()->entity, nearer);

        leave(nearer);
        level.frame();
        EXPECT_EQ(knight->get<Closest>()->target, next);
        EXPECT_EQ(knight->get<Approach>()->entity, next);
        const double before = distance(*knight, *next);
        level.run(0.2);
        EXPECT_LT(distance(*knight, *next), before);

        leave(next);
        level.frame();
        EXPECT_EQ(knight->get<Closest>()->target, nullptr);
        EXPECT_FALSE(knight->has<Approach>());
        const auto dir = knight->get<Direction>();
        EXPECT_EQ(dir->dx, 0);
        EXPECT_EQ(dir->dy, 0);
        const double x = knight->get<Pos>()->x;
        const double y = knight->get<Pos>()->y;
        level.run(0.5);
        EXPECT_EQ(knight->get<Pos>()->x, x);
        EXPECT_EQ(knight->get<Pos>()->y, y);
    }
}

// A knight's death: an explosion and three coins of 10, which reach the
// collector; the knight leaves the engine in the next frame.
TEST_F(KnightTest, DeathYieldsThreeCoins) {
    SmallLevel level;
    auto player = level.player(std::make_shared<Dasher>(), 40, 200);
    std::int32_t gold = 0;
    int coins = 0;
    player->when_added<GoldAmount>([&](const std::shared_ptr<GoldAmount>& g) {
        gold += g->amount;
        ++coins;
    });
    auto knight = std::make_shared<Knight>(std::make_shared<Pos>(200, 60));
    level.add({knight});
    level.frame();
    level.sounds();
    knight->add({std::make_shared<Damage>(50)});
    level.frame();
    EXPECT_EQ(health(*knight), 0);
    EXPECT_EQ(level.count("entities.Gold"), 3u);
    EXPECT_EQ(level.count("entities.Explosion"), 1u);
    level.frame();
    EXPECT_EQ(knight->engine(), nullptr);
    EXPECT_EQ(level.count("entities.Explosion"), 0u);
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"explode"});
    EXPECT_TRUE(level.runUntil([&] { return level.count("entities.Gold") == 0; }, 10));
    EXPECT_EQ(gold, 30);
    EXPECT_EQ(coins, 3);
}

} // namespace
