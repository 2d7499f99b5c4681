#include "src/ecs/systems/CollisionSystem.h"

#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/TilemapCollision.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::CollisionSystem;
using small_engine::install;
using small_engine::spawn;

class CollisionSystemTest : public ::testing::Test {
protected:
    // A body of radius 5 at (x, y) whose callback logs "self>other" (and runs
    // `then`).
    std::shared_ptr<ecs::Entity> body(const std::string& name, double x, double y,
                                      std::function<void(ecs::Entity&)> then = nullptr,
                                      bool withCallback = true) {
        auto e = std::make_shared<ecs::Entity>(name);
        Collision::Callback cb = nullptr;
        if (withCallback) {
            cb = [this, self = e.get(), then](ecs::Entity& other) {
                calls.push_back(self->name() + ">" + other.name());
                if (then) {
                    then(other);
                }
            };
        }
        e->add({std::make_shared<Pos>(x, y), std::make_shared<Collision>(5, nullptr, cb)});
        engine.addEntities({e});
        return e;
    }

    ecs::Engine engine;
    std::shared_ptr<CollisionSystem> system = install<CollisionSystem>(engine);
    std::vector<std::string> calls;
};

// Each visit calls the visited body's callback, then the other's: a(b), b(a)
// in a's visit, then b(a), a(b) in b's. Touching circles count.
TEST_F(CollisionSystemTest, BothCallbacksInTheVisitOfEach) {
    body("a", 0, 0);
    body("b", 6, 8); // 10 apart: touching
    body("c", 30, 0);
    engine.update(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a>b", "b>a", "b>a", "a>b"}));
}

TEST_F(CollisionSystemTest, ShiftMovesTheCircleAndAGapIsNoContact) {
    auto a = body("a", 0, 0);
    body("b", std::nextafter(10.0, 20.0), 0);
    engine.update(0.1);
    EXPECT_TRUE(calls.empty());
    a->get<Collision>()->shift->x = 1;
    engine.update(0.1);
    EXPECT_EQ(calls.size(), 4u);
}

// A TilemapCollision is not a Collision; an empty callback is skipped and the
// other side still called; a member without a Pos takes no part.
TEST_F(CollisionSystemTest, MembershipEmptyCallbacksAndMissingPos) {
    auto ground =
        spawn(engine, {std::make_shared<Pos>(0, 0), std::make_shared<TilemapCollision>(5)});
    EXPECT_FALSE(system->ent_map().contains(ground->ID));
    body("a", 0, 0);
    body("mute", 1, 0, nullptr, false);
    spawn(engine, {std::make_shared<Collision>(100)});
    engine.update(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a>mute", "a>mute"}));
}

// A callback that unregisters its partner or takes away its Collision or Pos:
// the partner's own callback does not follow, and it takes no further part.
TEST_F(CollisionSystemTest, MembersChangedByACallbackTakeNoFurtherPart) {
    using Change = std::function<void(ecs::Entity&)>;
    const std::vector<std::pair<std::string, Change>> rows = {
        {"unregistered", [this](ecs::Entity& e) { engine.removeEntities({e.shared_from_this()}); }},
        {"Collision removed", [](ecs::Entity& e) { e.remove_cls<Collision>(); }},
        {"Pos removed", [](ecs::Entity& e) { e.remove_cls<Pos>(); }},
    };
    for (const auto& [change, apply] : rows) {
        calls.clear();
        engine.removeEntities(engine.query({}));
        const Change fn = apply;
        body("a", 0, 0, [fn](ecs::Entity& other) { fn(other); });
        body("b", 1, 0);
        body("c", 0, 1);
        engine.update(0.1);
        // a's visit: a(b) takes b out, then a(c) takes c out; nothing after.
        EXPECT_EQ(calls, (std::vector<std::string>{"a>b", "a>c"})) << change;
    }
}

TEST_F(CollisionSystemTest, CallbackThatUnregistersItsOwnEntityEndsItsPart) {
    std::weak_ptr<ecs::Entity> self;
    auto a = body("a", 0, 0, [&](ecs::Entity&) { engine.removeEntities({self.lock()}); });
    self = a;
    body("b", 1, 0);
    body("c", 0, 1);
    engine.update(0.1);
    // a's visit ends after a(b); b's visit no longer meets a; c meets b.
    EXPECT_EQ(calls, (std::vector<std::string>{"a>b", "b>c", "c>b", "c>b", "b>c"}));
}

} // namespace
