#include "src/ecs/systems/RepositionSystem.h"

#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Reposition.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::RepositionSystem;
using small_engine::install;
using small_engine::spawn;

class RepositionSystemTest : public ::testing::Test {
protected:
    // A move of `pos` from (0, 0) to (100, 200); the callback logs where the
    // entity stood when it ran.
    std::shared_ptr<Reposition> move(double time, bool withCallback = true) {
        morv::Fn<void()> cb = nullptr;
        if (withCallback) {
            cb = [this] { calls.push_back(pos->toString()); };
        }
        auto r = std::make_shared<Reposition>(std::make_shared<Pos>(0, 0), to, time, cb);
        entity = spawn(engine, {pos, r});
        return r;
    }

    ecs::Engine engine;
    std::shared_ptr<RepositionSystem> system = install<RepositionSystem>(engine);
    std::shared_ptr<Pos> pos = std::make_shared<Pos>(-5, -5);
    std::shared_ptr<Pos> to = std::make_shared<Pos>(100, 200);
    std::shared_ptr<ecs::Entity> entity;
    std::vector<std::string> calls;
};

// Ease-out over 1 s in steps of 0.25: v = 1 - (1 - t)^2 at t = 0, .25, .5, .75,
// then the end: the callback sees the last eased position, then the entity
// stands at `to` and the Reposition is gone.
TEST_F(RepositionSystemTest, EasesOutFromStartToEndThenCallsBack) {
    auto r = move(1);
    const std::vector<double> eased = {0, 0.4375, 0.75, 0.9375};
    for (const double v : eased) {
        engine.update(0.25);
        EXPECT_DOUBLE_EQ(pos->x, 100 * v) << v;
        EXPECT_DOUBLE_EQ(pos->y, 200 * v) << v;
        EXPECT_TRUE(calls.empty());
    }
    engine.update(0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"x: 93.75, y: 187.5"}));
    EXPECT_EQ(pos->x, 100);
    EXPECT_EQ(pos->y, 200);
    EXPECT_FALSE(entity->has<Reposition>());
    engine.update(0.25);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(RepositionSystemTest, TimeAlreadyUsedUpEndsInTheFirstCall) {
    auto r = move(0.5);
    r->current_time = 0.5;
    engine.update(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"x: -5, y: -5"}));
    EXPECT_EQ(pos->toString(), "x: 100, y: 200");
    EXPECT_FALSE(entity->has<Reposition>());
}

// A move of no time used to divide 0 by 0 and put the entity at NaN; it ends
// at once at its target and calls back, like a move whose time is up.
TEST_F(RepositionSystemTest, MoveOfNoTimeEndsAtOnceAtItsTarget) {
    for (const double time : {0.0, -1.0, std::nan("")}) {
        calls.clear();
        pos->x = -5;
        pos->y = -5;
        move(time);
        engine.update(0.1);
        EXPECT_EQ(calls.size(), 1u) << time;
        EXPECT_EQ(pos->x, 100) << time;
        EXPECT_EQ(pos->y, 200) << time;
        EXPECT_FALSE(entity->has<Reposition>()) << time;
        engine.removeEntities({entity});
    }
}

TEST_F(RepositionSystemTest, EmptyCallbackIsSkipped) {
    move(0.1, false);
    engine.update(0.1);
    EXPECT_NO_THROW(engine.update(0.1));
    EXPECT_EQ(pos->x, 100);
    EXPECT_FALSE(entity->has<Reposition>());
}

// The end point is shared: moving it during the move moves the goal.
TEST_F(RepositionSystemTest, EndPointIsFollowed) {
    move(1);
    engine.update(0.5);
    to->x = 200;
    engine.update(0.5);
    EXPECT_DOUBLE_EQ(pos->x, 200 * 0.75);
}

// A callback that starts the next move keeps it: only the move that ended is
// taken away.
TEST_F(RepositionSystemTest, CallbackMayStartANewMove) {
    auto first = move(0);
    std::shared_ptr<Reposition> next;
    first->cb = [&] {
        next = std::make_shared<Reposition>(to, std::make_shared<Pos>(0, 0), 1, nullptr);
        entity->add({next});
    };
    engine.update(0.1);
    EXPECT_EQ(entity->get<Reposition>(), next);
}

} // namespace
