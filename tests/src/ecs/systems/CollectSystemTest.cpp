#include "src/ecs/systems/CollectSystem.h"

#include "src/ecs/components/Collect.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::CollectSystem;
using small_engine::install;
using small_engine::spawn;

class CollectSystemTest : public ::testing::Test {
protected:
    std::shared_ptr<Collect> coin(double x, double y, bool withCallback = true) {
        Collect::Callback cb = nullptr;
        if (withCallback) {
            cb = [this](ecs::Entity& c) { arrivals.push_back(c.ID); };
        }
        auto collect = std::make_shared<Collect>(cb);
        coinPos = std::make_shared<Pos>(x, y);
        coinEntity = spawn(engine, {coinPos, collect});
        return collect;
    }

    ecs::Engine engine;
    // The collector is not registered: it is followed all the same.
    std::shared_ptr<ecs::Entity> collector = [] {
        auto e = std::make_shared<ecs::Entity>();
        e->add({std::make_shared<Pos>(0, 0)});
        return e;
    }();
    std::shared_ptr<CollectSystem> system = install<CollectSystem>(engine, collector);
    std::shared_ptr<Pos> coinPos;
    std::shared_ptr<ecs::Entity> coinEntity;
    std::vector<std::int32_t> arrivals;
};

// Speed 0 at first: the first frame only raises it by 7.5 x dt; then each frame
// moves by the speed (pixels per frame, not scaled by dt) and raises it again.
TEST_F(CollectSystemTest, PullGrowsFromNothing) {
    auto c = coin(0, 10);
    engine.update(0.5);
    EXPECT_EQ(coinPos->y, 10);
    EXPECT_EQ(c->speed, 3.75);
    engine.update(0.2);
    EXPECT_EQ(coinPos->y, 6.25);
    EXPECT_EQ(c->speed, 5.25);
    EXPECT_TRUE(arrivals.empty());
}

// A step past the collector that still lands nearer than it started keeps the
// coin flying; the next, larger step takes it farther away: the arrival.
TEST_F(CollectSystemTest, ArrivesOnTheStepThatTakesItFartherAway) {
    auto c = coin(0, 3);
    c->speed = 4; // to y = -1, nearer than 3
    engine.update(0.1);
    EXPECT_EQ(coinPos->y, -1);
    EXPECT_EQ(c->speed, 4.75);
    EXPECT_FALSE(coinEntity->has<Remove>());
    engine.update(0.1); // to y = 3.75, farther than 1
    EXPECT_EQ(arrivals, (std::vector<std::int32_t>{collector->ID}));
    EXPECT_TRUE(coinEntity->has<Remove>());
    EXPECT_EQ(c->speed, 4.75);
}

TEST_F(CollectSystemTest, ArrivalWithAnEmptyCallbackStillRemoves) {
    auto c = coin(0, 1, false);
    c->speed = 5;
    engine.update(0.1);
    EXPECT_TRUE(coinEntity->has<Remove>());
}

TEST_F(CollectSystemTest, ExactlyOnTheCollectorNeitherMovesNorArrives) {
    auto c = coin(0, 0);
    c->speed = 2;
    engine.update(0.1);
    EXPECT_EQ(coinPos->x, 0);
    EXPECT_EQ(coinPos->y, 0);
    EXPECT_FALSE(coinEntity->has<Remove>());
}

// Without a collector (a level with no unit at all) coins lie where they are.
TEST_F(CollectSystemTest, WithoutACollectorCoinsStay) {
    ecs::Engine level;
    install<CollectSystem>(level, nullptr);
    auto collect = std::make_shared<Collect>(nullptr);
    auto p = std::make_shared<Pos>(3, 4);
    auto e = spawn(level, {p, collect});
    level.update(0.5);
    level.update(0.5);
    EXPECT_EQ(p->x, 3);
    EXPECT_EQ(p->y, 4);
    EXPECT_EQ(collect->speed, 0);
    EXPECT_FALSE(e->has<Remove>());
}

} // namespace
