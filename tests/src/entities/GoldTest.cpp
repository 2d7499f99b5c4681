#include "src/entities/Gold.h"

#include "src/ecs/components/Collect.h"
#include "src/ecs/components/GoldAmount.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Reposition.h"
#include "src/entities/Gate.h"
#include "tests/src/entities/SmallLevel.h"
#include "tests/support/CleanState.h"
#include "tests/support/FrameRates.h"

#include "kit/Random.h"
#include "morv/RNG.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::Gold;
using small_level::SmallLevel;

class GoldTest : public test::SeededState<18> {};

// The coin starts at the centre of its source's hit box as measured from the
// source's Pos (the box's shift is not applied), at the source's Pos without
// a box, at (0, 0) without a source. It slides to a point 40e pixels away in
// the direction 2 pi r, r from the platform's random and e, its slide time,
// from the console's RNG.
TEST_F(GoldTest, SlidesFromTheSourceToItsScatterPoint) {
    auto knightLike = std::make_shared<ecs::Entity>();
    knightLike->add(
        {std::make_shared<Pos>(100, 50),
         std::make_shared<Hitbox>(HitGroup::ENEMY, std::vector<HitGroup>{}, 11, 15, 0, -8.5)});
    auto bare = std::make_shared<ecs::Entity>();
    bare->add({std::make_shared<Pos>(30, 40)});
    struct Case {
        const ecs::Entity* source;
        double uniform; // the platform's random: the angle
        double rng;     // the console's RNG: the slide time
        double startX, startY, time, toX, toY;
    };
    const Case cases[] = {
        {knightLike.get(), 0, 0, 105.5, 57.5, 0.5, 125.5, 57.5},
        {knightLike.get(), 0.25, 0.5, 105.5, 57.5, 1, 105.5, 97.5},
        {bare.get(), 0.5, 0.5, 30, 40, 1, -10, 40},
        {nullptr, 0.75, 0.5, 0, 0, 1, 0, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uniform);
        SmallLevel level;
        kit::Random::setSource([&c] { return c.uniform; });
        morv::RNG::rnd = [&c] { return c.rng; };
        auto coin = std::make_shared<Gold>(10, c.source);
        EXPECT_EQ(coin->name(), "Gold");
        const auto pos = coin->get<Pos>();
        EXPECT_DOUBLE_EQ(pos->x, c.startX);
        EXPECT_DOUBLE_EQ(pos->y, c.startY);
        const auto slide = coin->get<Reposition>();
        EXPECT_DOUBLE_EQ(slide->time, c.time);
        EXPECT_NEAR(slide->to->x, c.toX, 1e-9);
        EXPECT_NEAR(slide->to->y, c.toY, 1e-9);
        if (c.source != nullptr) {
            EXPECT_NE(pos, c.source->get<Pos>());
        }

        level.add({coin});
        level.runUntil([&] { return !coin->has<Reposition>(); }, 2);
        EXPECT_FALSE(coin->has<Reposition>());
        EXPECT_TRUE(coin->has<Collect>());
        level.frame();
        EXPECT_NEAR(pos->x, c.toX, 1e-9);
        EXPECT_NEAR(pos->y, c.toY, 1e-9);
    }
}

// After its slide the coin flies to the collector; on arrival it plays "coin",
// the collector gets the coin's amount and the coin leaves.
TEST_F(GoldTest, ArrivesWithItsAmount) {
    SmallLevel level;
    auto player = level.player(std::make_shared<entities::units::Dasher>(), 200, 200);
    std::vector<std::int32_t> grants;
    player->when_added<GoldAmount>(
        [&](const std::shared_ptr<GoldAmount>& g) { grants.push_back(g->amount); });
    auto source = std::make_shared<ecs::Entity>();
    source->add({std::make_shared<Pos>(40, 40)});
    auto coin = std::make_shared<Gold>(7, source.get());
    level.add({coin});
    level.sounds();
    ASSERT_TRUE(level.runUntil([&] { return coin->engine() == nullptr; }, 10));
    EXPECT_EQ(grants, std::vector<std::int32_t>{7});
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"coin"});
}

// A coin that lands 100 px from a standing ram flies to it as long at every
// frame rate as in the window at 60 fps: its pull grows by 1/8 px a step, so
// it arrives in the 41st step, and every frame rate plays the same steps.
TEST_F(GoldTest, ACoinFliesAsLongAtEveryFrameRate) {
    auto flight = [](const test::FrameRate& rate) {
        SmallLevel level;
        level.player(std::make_shared<entities::units::Dasher>(), 120, 200);
        // Slides 20 px to the right for 0.5 s, to 100 px above the ram.
        kit::Random::setSource([] { return 0.0; });
        morv::RNG::rnd = [] { return 0.0; };
        auto source = std::make_shared<ecs::Entity>();
        source->add({std::make_shared<Pos>(100, 100)});
        auto coin = std::make_shared<Gold>(10, source.get());
        level.add({coin});
        double time = 0;
        double landed = -1;
        for (std::size_t f = 0; coin->engine() != nullptr && time < 10; ++f) {
            level.frame(rate.dt(f));
            time += rate.dt(f);
            if (landed < 0 && coin->has<Collect>()) {
                landed = time;
            }
        }
        return time - landed;
    };
    const double window = flight(test::sixtyFps());
    EXPECT_NEAR(window, 41.0 / 60, 0.5 / 60);
    for (const test::FrameRate& rate : test::frameRates()) {
        EXPECT_NEAR(flight(rate), window, test::seenWithin(rate, test::sixtyFps())) << rate.name;
    }
}

// With the same seeds a gate's coins scatter the same way: the angle's source
// is the one the platform's random seeds, whatever the console's RNG does.
TEST_F(GoldTest, SeededRunScattersTheSameWay) {
    auto scatter = [](std::uint64_t seed, double rng) {
        SmallLevel level;
        kit::Random::seed(seed);
        morv::RNG::rnd = [rng] { return rng; };
        auto gate = std::make_shared<entities::Gate>(10, 10, -1);
        level.add({gate});
        level.frame();
        std::vector<double> points;
        for (const auto& coin : level.all("entities.Gold")) {
            const auto to = coin->get<Reposition>()->to;
            points.push_back(to->x);
            points.push_back(to->y);
        }
        return points;
    };
    const auto first = scatter(5, 0.5);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(scatter(5, 0.5), first);
    EXPECT_NE(scatter(6, 0.5), first);
}

} // namespace
