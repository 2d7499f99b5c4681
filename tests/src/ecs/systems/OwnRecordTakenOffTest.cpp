// A callback may take off its entity the very records its system is reading
// (its own component, the entity's Pos), and nothing else holds them: the
// system keeps what it still reads alive through the call and stops there.
// Under the sanitizers a record read after it was freed fails the test.

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Collect.h"
#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/ProximityTrigger.h"
#include "src/ecs/components/Reposition.h"
#include "src/ecs/components/Timer.h"
#include "src/ecs/systems/ClosestSystem.h"
#include "src/ecs/systems/CollectSystem.h"
#include "src/ecs/systems/CollisionSystem.h"
#include "src/ecs/systems/HitSystem.h"
#include "src/ecs/systems/IntervalSpawnSystem.h"
#include "src/ecs/systems/ProximityTriggerSystem.h"
#include "src/ecs/systems/RepositionSystem.h"
#include "src/ecs/systems/TimerSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using namespace ecs::systems;

// What a row builds: the system, and the entity whose callback strips it.
struct Built {
    // The system under test; the test adds it to the engine itself, after `build` has run.
    std::shared_ptr<ecs::System> system;
    // The entity whose callback strips it; the test adds it after the system.
    std::shared_ptr<ecs::Entity> stripped;
    // The classes the callback takes off; after the updates the test checks that each one is gone.
    ecs::ComponentClasses taken;
};

// One case: the system's name labels failures, and `build` gets the engine so it can add the other
// entities a system needs in order to fire.
struct Row {
    std::string system;
    std::function<Built(ecs::Engine&, int& calls)> build;
};

// A callback that counts its calls and takes the classes off the entity.
template <class... Taken>
std::function<void()> stripper(const std::shared_ptr<ecs::Entity>& e, int& calls) {
    // Holds the entity weakly: the callback is stored in one of the entity's own components, and a
    // strong capture would make a shared_ptr cycle. `calls` is captured by reference, so the
    // counter must outlive every call.
    return [weak = std::weak_ptr<ecs::Entity>(e), &calls] {
        // Counted before the lock, so the count also covers a call made after the entity is gone.
        ++calls;
        if (const auto self = weak.lock()) {
            // Drops the entity's own references to these records; since nothing else holds them,
            // the system is left reading records kept alive only by what it holds itself.
            self->remove_cls<Taken...>();
        }
    };
}

std::vector<Row> rows() {
    return {
        {"TimerSystem",
         [](ecs::Engine&, int& calls) {
             auto e = std::make_shared<ecs::Entity>();
             // The Timer is the only component, and the callback removes it. The second update
             // then finds no Timer, and the count can only reach 1 if the first call stopped
             // cleanly.
             e->add({std::make_shared<Timer>(1, 0.05, stripper<Timer>(e, calls))});
             return Built{std::make_shared<TimerSystem>(), e, ecs::classes<Timer>()};
         }},
        {"RepositionSystem",
         [](ecs::Engine&, int& calls) {
             auto e = std::make_shared<ecs::Entity>();
             // The entity's own Pos and its Reposition are both taken off, while the Reposition's
             // two Pos arguments stay with the Reposition.
             e->add(
                 {std::make_shared<Pos>(),
                  std::make_shared<Reposition>(std::make_shared<Pos>(), std::make_shared<Pos>(4, 4),
                                               0, stripper<Reposition, Pos>(e, calls))});
             return Built{std::make_shared<RepositionSystem>(), e, ecs::classes<Reposition, Pos>()};
         }},
        {"IntervalSpawnSystem",
         [](ecs::Engine&, int& calls) {
             auto e = std::make_shared<ecs::Entity>();
             auto strip = stripper<ecs::IntervalSpawn>(e, calls);
             // The spawn callback must return the entities to add; it returns none, so nothing
             // joins the engine.
             e->add({std::make_shared<ecs::IntervalSpawn>(1, [strip] {
                 strip();
                 return std::vector<std::shared_ptr<ecs::Entity>>{};
             })});
             return Built{std::make_shared<IntervalSpawnSystem>(), e,
                          ecs::classes<ecs::IntervalSpawn>()};
         }},
        {"ProximityTriggerSystem",
         [](ecs::Engine& engine, int& calls) {
             auto e = std::make_shared<ecs::Entity>();
             auto strip = stripper<ProximityTrigger, Pos>(e, calls);
             e->add({std::make_shared<Pos>(),
                     std::make_shared<ProximityTrigger>(ecs::classes<Invader>(), 10,
                                                        [strip](ecs::Entity&) { strip(); })});
             // An Invader one unit from `e`'s Pos, the class the trigger watches, so the trigger
             // has something to fire on.
             auto other = std::make_shared<ecs::Entity>();
             other->add({std::make_shared<Pos>(1, 0), std::make_shared<Invader>()});
             engine.addEntities({other});
             return Built{std::make_shared<ProximityTriggerSystem>(), e,
                          ecs::classes<ProximityTrigger, Pos>()};
         }},
        {"ClosestSystem",
         [](ecs::Engine& engine, int& calls) {
             auto e = std::make_shared<ecs::Entity>();
             auto strip = stripper<Closest, Pos>(e, calls);
             e->add({std::make_shared<Pos>(),
                     std::make_shared<Closest>(
                         10, ecs::classes<Invader>(),
                         [strip](const std::shared_ptr<ecs::Entity>&) { strip(); })});
             // The same Invader set-up as the trigger row, giving Closest a candidate to report.
             auto other = std::make_shared<ecs::Entity>();
             other->add({std::make_shared<Pos>(1, 0), std::make_shared<Invader>()});
             engine.addEntities({other});
             return Built{std::make_shared<ClosestSystem>(), e, ecs::classes<Closest, Pos>()};
         }},
        {"CollectSystem",
         [](ecs::Engine&, int& calls) {
             // The collector is handed to CollectSystem's constructor and is never added to the
             // engine; only its Pos is read.
             auto collector = std::make_shared<ecs::Entity>();
             collector->add({std::make_shared<Pos>()});
             auto e = std::make_shared<ecs::Entity>();
             auto strip = stripper<Collect, Pos>(e, calls);
             e->add({std::make_shared<Pos>(0.5, 0),
                     std::make_shared<Collect>([strip](ecs::Entity&) { strip(); })});
             // Speed is set through `peek` after the add, because the constructor used here takes
             // only the callback.
             e->peek<Collect>()->speed = 5;
             return Built{std::make_shared<CollectSystem>(collector), e,
                          ecs::classes<Collect, Pos>()};
         }},
        {"HitSystem",
         [](ecs::Engine& engine, int& calls) {
             auto e = std::make_shared<ecs::Entity>();
             auto strip = stripper<Hitbox, Pos>(e, calls);
             e->add(
                 {std::make_shared<Pos>(),
                  std::make_shared<Hitbox>(HitGroup::PLAYER, std::vector{HitGroup::ENEMY}, 4, 4, 0,
                                           0, [strip](ecs::Entity&, double, double) { strip(); })});
             // An ENEMY box one unit from `e`, whose PLAYER box lists ENEMY as a group it hits;
             // only `e` has a hit callback.
             auto knight = std::make_shared<ecs::Entity>();
             knight->add(
                 {std::make_shared<Pos>(1, 0),
                  std::make_shared<Hitbox>(HitGroup::ENEMY, std::vector<HitGroup>{}, 4, 4)});
             engine.addEntities({knight});
             return Built{std::make_shared<HitSystem>(), e, ecs::classes<Hitbox, Pos>()};
         }},
        {"CollisionSystem",
         [](ecs::Engine& engine, int& calls) {
             auto e = std::make_shared<ecs::Entity>();
             auto strip = stripper<Collision, Pos>(e, calls);
             e->add({std::make_shared<Pos>(),
                     std::make_shared<Collision>(3, nullptr, [strip](ecs::Entity&) { strip(); })});
             auto other = std::make_shared<ecs::Entity>();
             // The other body has no callback, so any counted call comes from `e` alone.
             other->add({std::make_shared<Pos>(1, 0), std::make_shared<Collision>(3)});
             engine.addEntities({other});
             return Built{std::make_shared<CollisionSystem>(), e, ecs::classes<Collision, Pos>()};
         }},
    };
}

TEST(OwnRecordTakenOff, TheSystemStopsWithoutReadingItAgain) {
    for (const Row& row : rows()) {
        // A fresh engine and counter per row, so the rows stay independent.
        ecs::Engine engine;
        int calls = 0;
        Built built = row.build(engine, calls);
        engine.addSystems({built.system});
        engine.addEntities({built.stripped});
        engine.update(0.1);
        // The second update is the one that would read a freed record or call again if the system
        // went on after the strip; `calls` must stay 1.
        engine.update(0.1);
        EXPECT_EQ(calls, 1) << row.system;
        for (const ecs::ComponentKey key : built.taken) {
            EXPECT_FALSE(built.stripped->has(key)) << row.system << " " << key.name();
        }
    }
}

} // namespace
