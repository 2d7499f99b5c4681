#include "src/ecs/systems/ProximityTriggerSystem.h"

#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/ProximityTrigger.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::ProximityTriggerSystem;
using small_engine::install;
using small_engine::spawn;

class ProximityTriggerSystemTest : public ::testing::Test {
protected:
    // A trigger at (0, 0) for invaders within 50 that logs whom it is called with.
    std::shared_ptr<ecs::Entity> trigger(ProximityTrigger::Callback callback = nullptr) {
        if (!callback) {
            callback = [this](ecs::Entity& other) { called.push_back(other.ID); };
        }
        return spawn(engine, {std::make_shared<Pos>(0, 0),
                              std::make_shared<ProximityTrigger>(ecs::classes<Invader>(), 50,
                                                                 std::move(callback))});
    }
    std::shared_ptr<ecs::Entity> invader(double x, double y) {
        return spawn(engine, {std::make_shared<Pos>(x, y), std::make_shared<Invader>()});
    }

    ecs::Engine engine;
    std::shared_ptr<ProximityTriggerSystem> system = install<ProximityTriggerSystem>(engine);
    std::vector<std::int32_t> called;
};

// Exactly at the distance counts, a hair further does not; a candidate needs
// the queried classes and a Pos; it is called every frame it stays near.
TEST_F(ProximityTriggerSystemTest, CallsForEveryQueriedEntityWithinRangeEveryFrame) {
    trigger();
    auto atRange = invader(30, 40);
    auto onAxis = invader(0, -50);
    invader(std::nextafter(50.0, 100.0), 0);
    spawn(engine, {std::make_shared<Pos>(1, 1)}); // not an invader
    spawn(engine, {std::make_shared<Invader>()}); // no position
    engine.update(0.1);
    EXPECT_EQ(called, (std::vector<std::int32_t>{atRange->ID, onAxis->ID}));
    engine.update(0.1);
    EXPECT_EQ(called.size(), 4u);
}

TEST_F(ProximityTriggerSystemTest, OwnEntityIsACandidateWhenItHasTheClasses) {
    auto self = trigger();
    self->add({std::make_shared<Invader>()});
    engine.update(0.1);
    EXPECT_EQ(called, (std::vector<std::int32_t>{self->ID}));
}

// A trigger that takes itself away in its callback (a knight spawner) is still
// called for every entity that was in range in that frame, then never again.
TEST_F(ProximityTriggerSystemTest, RemovingTheTriggerInTheCallbackFinishesTheFrame) {
    std::shared_ptr<ecs::Entity> self;
    self = trigger([&](ecs::Entity& other) {
        called.push_back(other.ID);
        self->remove_cls<ProximityTrigger>();
    });
    auto a = invader(10, 0);
    auto b = invader(0, 10);
    engine.update(0.1);
    EXPECT_EQ(called, (std::vector<std::int32_t>{a->ID, b->ID}));
    engine.update(0.1);
    EXPECT_EQ(called.size(), 2u);
}

// A callback that unregisters the next entity in range still gets called with
// it in this frame (the entities were gathered first), without touching freed
// memory.
TEST_F(ProximityTriggerSystemTest, CallbackMayUnregisterTheEntitiesInRange) {
    std::shared_ptr<ecs::Entity> b;
    auto a = invader(10, 0);
    b = invader(0, 10);
    trigger([&](ecs::Entity& other) {
        called.push_back(other.ID);
        if (b) {
            engine.removeEntities({b});
            b.reset();
        }
    });
    engine.update(0.1);
    EXPECT_EQ(called.size(), 2u);
    EXPECT_EQ(called[0], a->ID);
    engine.update(0.1);
    EXPECT_EQ(called.size(), 3u);
}

// An empty callback used to end the program with "Null Function Pointer" as
// soon as something came near; it is skipped.
TEST_F(ProximityTriggerSystemTest, EmptyCallbackIsSkipped) {
    spawn(engine, {std::make_shared<Pos>(0, 0),
                   std::make_shared<ProximityTrigger>(ecs::classes<Invader>(), 50, nullptr)});
    invader(1, 1);
    EXPECT_NO_THROW(engine.update(0.1));
}

} // namespace
