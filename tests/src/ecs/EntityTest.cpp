/*
 * Exercises Entity: IDs come consecutively from one counter, and default names are built from the
 * run-time class and the ID. That counter may restart only while no entity is alive. Components
 * are stored one per class, replaced and removed by class, and listeners run for each component
 * added. Membership in engine systems is brought up to date only when the add call ends. Nested
 * adds inside listeners, listeners appended mid-walk, null entries and component keys beyond the
 * membership bit mask are covered too.
 */
#include "src/ecs/Entity.h"

#include "src/ecs/Engine.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Speed.h"
#include "tests/src/ecs/Probe.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ecs::Entity;
using ecs::testing::Probe;
using namespace ecs::components;

// The override drives the default name: "entities.Knight" gives "Knight_" plus the ID, with the
// prefix up to the dot dropped.
class Knight : public Entity {
public:
    using Entity::Entity;
    std::string_view className() const override { return "entities.Knight"; }
};

TEST(Entity, IdsAreConsecutiveAndNamesDefaultToTheRunTimeClass) {
    const Entity first;
    const Knight second;
    const Entity named("Dasher");
    const Entity blank("");
    EXPECT_EQ(second.ID, first.ID + 1);
    EXPECT_EQ(named.ID, first.ID + 2);
    // Four entities were built, blank included, so the next free ID is first.ID + 4.
    EXPECT_EQ(Entity::next_id(), first.ID + 4);
    EXPECT_EQ(first.name(), "Entity_" + std::to_string(first.ID));
    EXPECT_EQ(second.name(), "Knight_" + std::to_string(second.ID));
    EXPECT_EQ(named.name(), "Dasher");
    // A name given explicitly as empty stays empty and does not fall back to the class-based
    // default.
    EXPECT_EQ(blank.name(), "");
}

TEST(Entity, IdsStartAgainFrom1OnlyOnceNoEntityIsLeft) {
    {
        const Entity old;
        // With old still alive, the reset throws and leaves the counter as it was.
        EXPECT_EQ(test::errorOf([] { Entity::reset_next_id(); }),
                  "Entity IDs cannot start again: entities still exist (1)");
        EXPECT_EQ(Entity::next_id(), old.ID + 1) << "unchanged";
    }
    // Once old has gone out of scope no entity exists, so the counter restarts: the Knight takes
    // ID 1 and the next Entity takes 2.
    Entity::reset_next_id();
    EXPECT_EQ(Entity::next_id(), 1);
    EXPECT_EQ(Knight().name(), "Knight_1");
    EXPECT_EQ(Entity().ID, 2);
}

TEST(Entity, AddStoresOnePerClassAndRunsListenersForEachAdded) {
    auto e = std::make_shared<Entity>();
    std::vector<double> seen;
    e->when_added<Speed>([&](const std::shared_ptr<Speed>& s) { seen.push_back(s->value); });
    auto first = std::make_shared<Speed>(1);
    auto second = std::make_shared<Speed>(2);
    auto third = std::make_shared<Speed>(3);
    // Two Speeds in one call: the second replaces the first, yet the listener runs for both, and
    // seen ends as 1, 2, 3 after the third add.
    e->add({first, second});
    EXPECT_EQ(e->get<Speed>(), second);
    e->add({third});
    EXPECT_EQ(e->get<Speed>(), third);
    EXPECT_EQ(e->cmp_map().size(), 1u);
    EXPECT_EQ(seen, (std::vector<double>{1, 2, 3}));
}

TEST(Entity, ListenerRegisteredLaterMissesEarlierComponents) {
    auto e = std::make_shared<Entity>();
    e->add({std::make_shared<Speed>(1)});
    int calls = 0;
    // Registering a listener does not replay components that are already stored.
    e->when_added<Speed>([&](const std::shared_ptr<Speed>&) { ++calls; });
    EXPECT_EQ(calls, 0);
    e->add({std::make_shared<Speed>(2)});
    EXPECT_EQ(calls, 1);
}

TEST(Entity, RemoveTakesWhateverIsStoredUnderTheClass) {
    auto e = std::make_shared<Entity>();
    e->add({std::make_shared<Speed>(1), std::make_shared<Pos>()});
    // Removal goes by class: a different Speed object, holding 9, still removes the stored one,
    // and remove_cls ignores Direction, which was never added.
    e->remove({std::make_shared<Speed>(9)});
    e->remove_cls<Pos, Direction>();
    EXPECT_TRUE(e->cmp_map().empty());
    EXPECT_EQ(e->get<Speed>(), nullptr);
}

// One add, several components: a listener sees its own and the earlier ones
// stored, the later ones not yet, and the membership from before the call.
TEST(Entity, ListenerRunsBeforeLaterComponentsAndBeforeMembership) {
    ecs::Engine engine;
    auto direction = std::make_shared<Probe>(ecs::classes<Direction>());
    engine.addSystems({direction});
    auto e = std::make_shared<Entity>();
    engine.addEntities({e});
    int listened = 0;
    e->when_added<Pos>([&](const std::shared_ptr<Pos>&) {
        ++listened;
        EXPECT_TRUE(e->has<Direction>());
        EXPECT_TRUE(e->has<Pos>());
        EXPECT_FALSE(e->has<Speed>());
        EXPECT_FALSE(direction->ent_map().contains(e->ID));
    });
    e->add(
        {std::make_shared<Direction>(0, 0), std::make_shared<Pos>(), std::make_shared<Speed>(1)});
    EXPECT_EQ(listened, 1);
    // Only after add returns has e, now holding a Direction, joined the probe.
    EXPECT_TRUE(direction->ent_map().contains(e->ID));
}

TEST(Entity, NestedAddInAListenerTakesEffectAtOnce) {
    ecs::Engine engine;
    auto posSpeed = std::make_shared<Probe>(ecs::classes<Pos, Speed>());
    auto direction = std::make_shared<Probe>(ecs::classes<Direction>());
    engine.addSystems({posSpeed, direction});
    auto e = std::make_shared<Entity>();
    engine.addEntities({e});
    // Taken as a baseline, so that only the proposals made during this add are counted.
    const auto before = posSpeed->proposals();
    e->when_added<Pos>([&](const std::shared_ptr<Pos>&) {
        // A nested add updates membership before it returns: with Pos and Speed, e already
        // qualifies for posSpeed, while the outer Direction has not yet been applied.
        e->add({std::make_shared<Speed>(5)});
        EXPECT_TRUE(posSpeed->ent_map().contains(e->ID));
        EXPECT_FALSE(direction->ent_map().contains(e->ID));
    });
    e->add({std::make_shared<Pos>(), std::make_shared<Direction>(1, 0)});
    EXPECT_TRUE(direction->ent_map().contains(e->ID));
    EXPECT_EQ(posSpeed->proposals() - before, 2u); // the nested one, then the outer one
}

TEST(Entity, ListenerAppendedDuringTheWalkRunsInTheSameWalk) {
    auto e = std::make_shared<Entity>();
    std::string log;
    e->when_added<Pos>([&](const std::shared_ptr<Pos>&) {
        log += "first;";
        // Guard so that only the first run appends a listener; without it, each add would append
        // one more and the second add would log extra entries.
        if (log == "first;") {
            e->when_added<Pos>([&](const std::shared_ptr<Pos>&) { log += "appended;"; });
        }
    });
    e->add({std::make_shared<Pos>()});
    // The listener appended during the walk ran in the same add that registered it.
    EXPECT_EQ(log, "first;appended;");
    e->add({std::make_shared<Pos>()});
    EXPECT_EQ(log, "first;appended;first;appended;");
}

TEST(Entity, NullComponentsAreSkipped) {
    auto e = std::make_shared<Entity>();
    // Both add and remove skip null entries, so only the Pos is stored.
    e->add({nullptr, std::make_shared<Pos>()});
    e->remove({nullptr});
    EXPECT_EQ(e->cmp_map().size(), 1u);
}

// Components whose keys lie beyond the membership bit mask behave the same.
class Late : public ecs::ComponentOf<Late, "tests.Late"> {};

TEST(Entity, ClassesBeyondTheFirstSixtyFourWork) {
    // Interning seventy extra names fills the low keys, so that Late's key, checked next, lies at
    // or beyond MASK_BITS.
    for (int i = 0; i < 70; ++i) {
        ecs::ComponentKey::intern("tests.Filler" + std::to_string(i));
    }
    ASSERT_GE(Late::classKey().index(), ecs::ComponentMap::MASK_BITS);
    ecs::Engine engine;
    auto late = std::make_shared<Probe>(ecs::classes<Pos, Late>());
    engine.addSystems({late});
    auto e = std::make_shared<Entity>();
    engine.addEntities({e});
    e->add({std::make_shared<Pos>()});
    // Pos alone does not satisfy a system that needs both Pos and Late.
    EXPECT_FALSE(late->ent_map().contains(e->ID));
    auto tag = std::make_shared<Late>();
    e->add({tag});
    EXPECT_TRUE(late->ent_map().contains(e->ID));
    EXPECT_EQ(e->get<Late>(), tag);
    // Removing the high-key class drops e from the system, just as it would for a key inside the
    // mask.
    e->remove_cls<Late>();
    EXPECT_FALSE(e->has<Late>());
    EXPECT_FALSE(late->ent_map().contains(e->ID));
}

} // namespace
