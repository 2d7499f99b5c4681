/*
 * Tests ClosestSystem, which keeps each seeker's Closest target on the nearest registered entity
 * with the wanted classes within range, and calls its callback when the target object changes. The
 * fixture puts a seeker at the origin and invaders wherever a test asks. The direct tests cover
 * the range boundary, ties, moves, departures and a missing callback. A randomised pass runs
 * identically seeded worlds under the system and under a pairwise variant, and requires the same
 * change logs while callbacks alter the world.
 */
#include "src/ecs/systems/ClosestSystem.h"

#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "tests/src/ecs/systems/SmallEngine.h"
#include "tests/support/PairwisePasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::ClosestSystem;
using small_engine::install;
using small_engine::spawn;

class ClosestSystemTest : public ::testing::Test {
protected:
    // A seeker at (0, 0) looking for invaders within 40, logging every change.
    std::shared_ptr<Closest> seeker(bool reporting = true) {
        // When not reporting, a null callback is passed; the target is still kept up to date.
        Closest::OnChange onChange = nullptr;
        if (reporting) {
            onChange = [this](const std::shared_ptr<ecs::Entity>& t) { changes.push_back(t); };
        }
        auto closest = std::make_shared<Closest>(40, ecs::classes<Invader>(), onChange);
        spawn(engine, {std::make_shared<Pos>(0, 0), closest});
        return closest;
    }
    std::shared_ptr<ecs::Entity> invader(double x, double y) {
        return spawn(engine, {std::make_shared<Pos>(x, y), std::make_shared<Invader>()});
    }

    ecs::Engine engine;
    std::shared_ptr<ClosestSystem> system = install<ClosestSystem>(engine);
    std::vector<std::shared_ptr<ecs::Entity>> changes;
};

TEST_F(ClosestSystemTest, NearestWithinRangeIncludingTheBoundary) {
    auto closest = seeker();
    // The next double above 40 is just out of range, while the invader at exactly 40 is taken, so
    // the bound is inclusive.
    invader(std::nextafter(40.0, 100.0), 0);
    auto atRange = invader(0, 40);
    engine.update(0.1);
    EXPECT_EQ(closest->target, atRange);
    auto nearer = invader(-24, 32); // 40 too: a tie, the earlier one stays
    engine.update(0.1);
    // The point (-24, 32) lies at sqrt(576 + 1024) = 40, equal to atRange's distance, and the tie
    // keeps the current target.
    EXPECT_EQ(closest->target, atRange);
    // The point (3, 4) is 5 away, strictly nearer, so the target switches and a second change is
    // logged.
    auto nearest = invader(3, 4);
    engine.update(0.1);
    EXPECT_EQ(closest->target, nearest);
    EXPECT_EQ(changes, (std::vector<std::shared_ptr<ecs::Entity>>{atRange, nearest}));
}

// Only a change of target object is reported, not its movement; the target's
// leaving the engine reports null once, and nothing more follows.
TEST_F(ClosestSystemTest, ReportsOnlyChanges) {
    seeker();
    auto target = invader(10, 0);
    engine.update(0.1);
    // Moving the target changes its distance but not the object, so no change is reported.
    target->get<Pos>()->x = 20;
    engine.update(0.1);
    engine.update(0.1);
    ASSERT_EQ(changes.size(), 1u);
    // The next update drops the removed target and reports null; the update after that, with no
    // candidate left, reports nothing.
    engine.removeEntities({target});
    engine.update(0.1);
    engine.update(0.1);
    EXPECT_EQ(changes, (std::vector<std::shared_ptr<ecs::Entity>>{target, nullptr}));
}

TEST_F(ClosestSystemTest, LeavingTheRangeSwitchesToTheNextNearest) {
    auto closest = seeker();
    auto a = invader(5, 0);
    auto b = invader(0, 30);
    engine.update(0.1);
    // At x 41, a is beyond the range of 40, so b, 30 away, becomes the target.
    a->get<Pos>()->x = 41;
    engine.update(0.1);
    EXPECT_EQ(closest->target, b);
    EXPECT_EQ(changes, (std::vector<std::shared_ptr<ecs::Entity>>{a, b}));
}

TEST_F(ClosestSystemTest, WithoutACallbackTheTargetStillFollows) {
    auto closest = seeker(false);
    auto a = invader(5, 0);
    engine.update(0.1);
    EXPECT_EQ(closest->target, a);
    engine.removeEntities({a});
    engine.update(0.1);
    EXPECT_EQ(closest->target, nullptr);
}

// The pass against each seeker choosing among all registered entities: the
// same changes in the same order, while the callbacks register, unregister,
// move and change entities. Entities are named by the order they were made in.
namespace pass {

// A second class, so that some seekers require Invader and Marker together.
class Marker : public ecs::ComponentOf<Marker, "tests.ClosestMarker"> {};

struct World {
    // walk selects the pairwise variant; the two worlds are otherwise built the same way, so their
    // logs can be compared.
    explicit World(bool walk, std::uint32_t seed)
        : system(walk ? std::shared_ptr<ecs::UpdateSystem>(
                            std::make_shared<test::Pairwise<ClosestSystem>>())
                      : std::make_shared<ClosestSystem>()),
          rng(seed) {
        engine.addSystems({system});
    }
    // Seekers may target each other: the cycles are broken.
    ~World() {
        for (const auto& e : made) {
            if (Closest* c = e->peek<Closest>()) {
                c->target.reset();
            }
        }
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Maps an entity to its creation index, or -1 for null or unknown. Logs from the two worlds
    // can then be compared even though their entities have different addresses and IDs.
    int nameOf(const ecs::Entity* e) const {
        for (std::size_t i = 0; e && i < made.size(); ++i) {
            if (made[i].get() == e) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Whole-number coordinates from -30 to 30, so exactly equal distances, and hence ties, can
    // occur.
    double coordinate() { return std::uniform_int_distribution<int>(-30, 30)(rng); }

    std::shared_ptr<ecs::Entity> make(bool registered = true) {
        auto e = std::make_shared<ecs::Entity>();
        made.push_back(e);
        e->add({std::make_shared<Pos>(coordinate(), coordinate())});
        // The order of rng draws here fixes the world for a seed; both runs consume them
        // identically only while callbacks fire in the same order.
        if (rng() % 2 == 0) {
            e->add({std::make_shared<Invader>()});
        }
        if (rng() % 4 == 0) {
            e->add({std::make_shared<Marker>()});
        }
        if (rng() % 3 == 0) {
            // self is this entity's creation index, captured for the log before later makes grow
            // made.
            const int self = static_cast<int>(made.size()) - 1;
            e->add({std::make_shared<Closest>(
                std::uniform_int_distribution<int>(5, 40)(rng),
                rng() % 3 == 0 ? ecs::classes<Invader, Marker>() : ecs::classes<Invader>(),
                [this, self](const std::shared_ptr<ecs::Entity>& target) {
                    // Each change is logged as a pair of seeker index and target index; then act
                    // may alter the world from inside the callback.
                    log.emplace_back(self, nameOf(target.get()));
                    act();
                })});
        }
        if (registered) {
            engine.addEntities({e});
        }
        return e;
    }

    // What a callback does to an entity made before, drawn from the world's numbers.
    void act() {
        // Any entity made so far may be picked, including the calling seeker or one that is not
        // registered.
        ecs::Entity& t = *made[rng() % made.size()];
        // A shared pointer is needed to register or unregister t.
        const std::shared_ptr<ecs::Entity> held = t.shared_from_this();
        switch (rng() % 9) {
        case 0:
            engine.removeEntities({held});
            break;
        case 1:
            engine.addEntities({held});
            break;
        case 2:
            t.remove_cls<Invader>();
            break;
        case 3:
            t.add({std::make_shared<Invader>()});
            break;
        case 4:
            t.add({std::make_shared<Pos>(coordinate(), coordinate())});
            break;
        case 5:
            if (Pos* p = t.peek<Pos>()) {
                p->x = coordinate();
            }
            break;
        case 6:
            // Caps the world at 40 entities, so that chains of spawns started from callbacks stop.
            if (made.size() < 40) {
                make();
            }
            break;
        case 7:
            // t joins a second engine that has no systems, so ClosestSystem sees t only through
            // the first engine.
            elsewhere.addEntities({held});
            t.remove_cls<Marker>();
            break;
        default:
            break;
        }
    }

    ecs::Engine engine;
    ecs::Engine elsewhere;
    std::shared_ptr<ecs::UpdateSystem> system;
    std::mt19937 rng;
    std::vector<std::shared_ptr<ecs::Entity>> made;
    std::vector<std::pair<int, int>> log;
};

std::vector<std::pair<int, int>> changes(bool walk, std::uint32_t seed) {
    World world(walk, seed);
    // The entity count is drawn from the same generator first, so both runs build the same number
    // of entities.
    const int count = std::uniform_int_distribution<int>(2, 24)(world.rng);
    for (int i = 0; i < count; ++i) {
        world.make();
    }
    // Several updates let changes made by callbacks feed into later frames.
    for (int f = 0; f < 4; ++f) {
        world.engine.update(0.1);
    }
    return world.log;
}

TEST(ClosestSystemPass, ChangesAsEachSeekerChoosingAmongAll) {
    std::size_t total = 0;
    // The total checked after the loop makes sure the 3000 seeds actually produce changes to
    // compare.
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        const auto expected = changes(true, seed);
        // ASSERT stops at the first seed whose logs differ and prints that seed.
        ASSERT_EQ(changes(false, seed), expected) << "seed " << seed;
        total += expected.size();
    }
    EXPECT_GT(total, 5000u);
}

} // namespace pass

} // namespace
