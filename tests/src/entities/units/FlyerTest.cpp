#include "src/entities/units/Flyer.h"

#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/FlyerProjectile.h"
#include "tests/support/FrameRates.h"
#include "tests/support/ScenarioEngine.h"

#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::IntervalSpawn;
using entities::FlyerProjectile;
using entities::units::Flyer;
using morv::input::ControllerButton;

class FlyerTest : public ::testing::Test {
protected:
    // The shots registered since the last call.
    std::vector<std::shared_ptr<FlyerProjectile>> newShots() {
        std::vector<std::shared_ptr<FlyerProjectile>> fresh;
        for (const auto& shot : level.registered<FlyerProjectile>()) {
            if (seen_.insert(shot->ID).second) {
                fresh.push_back(shot);
            }
        }
        return fresh;
    }

    scenario::ScenarioEngine level;
    std::shared_ptr<Flyer> flyer = level.player(std::make_shared<Flyer>(), 100, 150);

private:
    std::set<std::int32_t> seen_;
};

// The gun goes on with the press; the first pair comes in the frame after it,
// 18 pixels apart and 9 pixels above the flyer as it stands then (it moves
// before it fires), with one "flyp" for the two.
TEST_F(FlyerTest, FirstPairInTheFrameAfterThePress) {
    level.hold(ControllerButton::RIGTH);
    level.frame();
    level.press(ControllerButton::A);
    EXPECT_TRUE(flyer->has<IntervalSpawn>());
    EXPECT_TRUE(newShots().empty());
    level.frame();
    const auto pair = newShots();
    ASSERT_EQ(pair.size(), 2u);
    const auto at = flyer->get<Pos>();
    EXPECT_NEAR(at->x, 100 + 2 * 75 * scenario::FRAME, 1e-9);
    std::vector<double> xs = {pair[0]->get<Pos>()->x, pair[1]->get<Pos>()->x};
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs[0], at->x - 9);
    EXPECT_EQ(xs[1], at->x + 9);
    EXPECT_EQ(pair[0]->get<Pos>()->y, at->y - 9);
    EXPECT_EQ(pair[1]->get<Pos>()->y, at->y - 9);
    EXPECT_NE(pair[0]->get<Pos>(), pair[1]->get<Pos>());
    level.frame();
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"flyp"});
}

// Pairs keep coming while the button is held, each at least 0.2 seconds after
// the last; none after the release. A second press while firing changes
// nothing.
TEST_F(FlyerTest, FiresWhileHeldOnly) {
    level.frame();
    level.press(ControllerButton::A);
    const auto gun = flyer->get<IntervalSpawn>();
    std::vector<double> pairTimes;
    double t = 0;
    for (int f = 0; f < 60; ++f) {
        if (f == 30) {
            level.press(ControllerButton::A);
            EXPECT_EQ(flyer->get<IntervalSpawn>(), gun);
        }
        level.frame();
        const auto shots = newShots();
        if (!shots.empty()) {
            EXPECT_EQ(shots.size(), 2u);
            pairTimes.push_back(t);
        }
        t += scenario::FRAME;
    }
    EXPECT_GE(pairTimes.size(), 4u);
    for (std::size_t i = 1; i < pairTimes.size(); ++i) {
        EXPECT_GE(pairTimes[i] - pairTimes[i - 1], 0.2 - 1e-9);
    }

    level.release(ControllerButton::A);
    EXPECT_FALSE(flyer->has<IntervalSpawn>());
    EXPECT_FALSE(flyer->_action);
    level.frames(60);
    EXPECT_TRUE(newShots().empty());

    // Pressed again, it fires again in the next frame.
    level.press(ControllerButton::A);
    level.frame();
    EXPECT_EQ(newShots().size(), 2u);
}

// Its shots fly 150 pixels straight up at 150 pixels per second and leave.
TEST_F(FlyerTest, ShotsFlyTheirRange) {
    level.frame();
    level.press(ControllerButton::A);
    level.frame();
    level.release(ControllerButton::A);
    const auto pair = newShots();
    ASSERT_EQ(pair.size(), 2u);
    const double y0 = pair[0]->get<Pos>()->y;
    level.frames(30);
    EXPECT_NEAR(pair[0]->get<Pos>()->y, y0 - 75, 1e-9);
    level.frames(30);
    EXPECT_TRUE(level.registered<FlyerProjectile>().empty());
    EXPECT_NEAR(pair[0]->get<Distance>()->traveled, 150, 1e-9);
}

// The gun restarts whenever it is put on the unit, so the first pair always
// comes in the first frame that sees it: also when a replay puts back the
// attempt's own gun, which was left part-way through an interval.
TEST_F(FlyerTest, GunRestartsWhenPutBack) {
    level.frame();
    level.press(ControllerButton::A);
    const auto gun = flyer->get<IntervalSpawn>();
    level.frames(3);
    level.release(ControllerButton::A);
    ASSERT_LT(gun->time, gun->interval);
    newShots();

    flyer->add({gun});
    EXPECT_EQ(gun->time, gun->interval);
    level.frame();
    EXPECT_EQ(newShots().size(), 2u);
}

} // namespace

// It flies over walls but not off the map: held in any direction, at 60
// frames a second or in long frames, its hit box (12 x 18 about its
// position) reaches the map's edge and stays inside the map.
TEST(FlyerOnTheMap, HoldingADirectionStopsAtTheMapsEdge) {
    // A wall across the middle of a 256 x 240 map, which it passes.
    std::vector<std::string> rows = scenario::openRows();
    rows[15].assign(32, '#');
    const std::vector<std::vector<ControllerButton>> directions{
        {ControllerButton::UP},
        {ControllerButton::DOWN},
        {ControllerButton::LEFT},
        {ControllerButton::RIGTH},
        {ControllerButton::UP, ControllerButton::LEFT},
        {ControllerButton::UP, ControllerButton::RIGTH},
        {ControllerButton::DOWN, ControllerButton::LEFT},
        {ControllerButton::DOWN, ControllerButton::RIGTH}};
    for (const double dt : {scenario::FRAME, 0.25, 30.0}) {
        for (const auto& held : directions) {
            scenario::ScenarioEngine level(rows);
            const auto flyer = level.player(std::make_shared<Flyer>(), 128, 100);
            for (const ControllerButton b : held) {
                level.hold(b);
            }
            const auto pos = flyer->get<Pos>();
            double lowest = pos->y;
            // Ten seconds of play: a frame plays at most a quarter of a second.
            for (double time = 0; time < 10; time += std::min(dt, 0.25)) {
                level.frame(dt);
                lowest = std::max(lowest, pos->y);
                ASSERT_GE(pos->x, 6);
                ASSERT_LE(pos->x, 250);
                ASSERT_GE(pos->y, 9);
                ASSERT_LE(pos->y, 231);
            }
            // At an edge on every axis it was steered along.
            const bool vertical =
                std::find(held.begin(), held.end(), ControllerButton::UP) != held.end() ||
                std::find(held.begin(), held.end(), ControllerButton::DOWN) != held.end();
            const bool horizontal = held.size() == 2 || !vertical;
            EXPECT_TRUE(!vertical || pos->y == 9 || pos->y == 231) << dt << " " << pos->y;
            EXPECT_TRUE(!horizontal || pos->x == 6 || pos->x == 250) << dt << " " << pos->x;
            if (held.front() == ControllerButton::DOWN) {
                EXPECT_EQ(lowest, 231) << "over the wall to the bottom edge";
            }
        }
    }
}

// Held, the gun fires as often per second of play at every frame rate and in
// long frames as in the window at 60 fps: a pair every 13 steps, 24 pairs in
// the 300 steps of five seconds.
TEST(FlyerGun, FiresAsOftenPerSecondOfPlayAtEveryFrameRate) {
    auto shotsIn = [](const test::FrameRate& rate) {
        scenario::ScenarioEngine level;
        level.player(std::make_shared<Flyer>(), 100, 200);
        level.frame();
        level.press(ControllerButton::A);
        std::set<std::int32_t> shots;
        double played = 0;
        for (std::size_t f = 0; played < 5 - 1e-9; ++f) {
            level.frame(rate.dt(f));
            played += rate.dt(f);
            for (const auto& shot : level.registered<FlyerProjectile>()) {
                shots.insert(shot->ID);
            }
        }
        return shots.size();
    };
    EXPECT_EQ(shotsIn(test::sixtyFps()), 2u * 24);
    std::vector<test::FrameRate> rates = test::frameRates();
    rates.emplace_back("0.1 s frames", std::vector<double>{0.1});
    for (const test::FrameRate& rate : rates) {
        EXPECT_EQ(shotsIn(rate), 2u * 24) << rate.name;
    }
}
