#include "src/entities/KnightSpawn.h"

#include "src/ecs/components/Pos.h"
#include "src/ecs/components/ProximityTrigger.h"
#include "src/entities/units/Dasher.h"
#include "tests/src/entities/SmallLevel.h"
#include "tests/support/CleanState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::KnightSpawn;
using entities::units::Dasher;
using small_level::ram;
using small_level::SmallLevel;

class KnightSpawnTest : public test::SeededState<18> {};

// Every invader within 50 pixels (the boundary included, replayed units too)
// in the frame the spawner fires gets a knight of its own with a spawn effect,
// all on the spawner's position; from then on the spawner does nothing, with
// or without invaders near it.
TEST_F(KnightSpawnTest, EveryInvaderInRangeBringsAKnightThenNothing) {
    SmallLevel level;
    auto spawnPos = std::make_shared<Pos>(120, 120);
    auto spawner = std::make_shared<KnightSpawn>(spawnPos);
    level.add({spawner});
    level.player(std::make_shared<Dasher>(), 150, 120);
    level.add(ram(120, 70));
    level.ghost(ram(90, 160));
    auto far = level.add(ram(120, 170.5));
    // What each frame holds before anything moves or leaves.
    std::vector<std::size_t> effects;
    std::vector<std::shared_ptr<Pos>> spawnedAt;
    level.watch([&] {
        effects.push_back(level.count("entities.SpawnEffect"));
        if (effects.size() == 1) {
            for (const auto& knight : level.all("entities.Knight")) {
                spawnedAt.push_back(knight->get<Pos>()->clone());
                EXPECT_NE(knight->get<Pos>(), spawnPos);
            }
        }
    });
    level.sounds();

    level.frame();
    EXPECT_EQ(level.count("entities.Knight"), 3u);
    ASSERT_EQ(spawnedAt.size(), 3u);
    for (const auto& pos : spawnedAt) {
        EXPECT_EQ(pos->x, 120);
        EXPECT_EQ(pos->y, 120);
    }
    EXPECT_FALSE(spawner->has<ProximityTrigger>());
    const auto first = level.sounds();
    EXPECT_EQ(std::count(first.begin(), first.end(), "spawn"), 1);

    far->get<Pos>()->y = 140;
    level.run(1);
    EXPECT_EQ(level.count("entities.Knight"), 3u);
    EXPECT_EQ(level.count("entities.SpawnEffect"), 0u);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), 3u);
    for (std::size_t i = 1; i < effects.size(); ++i) {
        EXPECT_EQ(effects[i], 0u) << "frame " << i;
    }
    const auto later = level.sounds();
    EXPECT_EQ(std::count(later.begin(), later.end(), "spawn"), 0);
    EXPECT_EQ(spawner->engine(), &level.engine);
}

// Without an invader in range the spawner waits.
TEST_F(KnightSpawnTest, WaitsUntilAnInvaderComes) {
    SmallLevel level;
    auto spawner = std::make_shared<KnightSpawn>(std::make_shared<Pos>(120, 120));
    level.add({spawner});
    auto comer = level.ghost(ram(120, 171));
    level.run(0.5);
    EXPECT_EQ(level.count("entities.Knight"), 0u);
    EXPECT_TRUE(spawner->has<ProximityTrigger>());
    comer->get<Pos>()->y = 169;
    level.frame();
    EXPECT_EQ(level.count("entities.Knight"), 1u);
}

} // namespace
