/*
 * Tests how the engine keeps each system's members in step with the entities' components. An
 * entity registered with an engine proposes itself to its systems when its components change, and
 * each system keeps or drops it by the component classes it needs. The tests also cover the order
 * of passes, systems in registration order and members in ID order, changes made during a pass or
 * a query, an entity registered with two engines, and back references from entities and systems
 * that neither dangle nor keep the engine alive. Probe and RenderProbe record members, visits and
 * proposals.
 */
#include "src/ecs/Engine.h"

#include "src/ecs/Entity.h"
#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Speed.h"
#include "tests/src/ecs/Probe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ecs::Engine;
using ecs::Entity;
using ecs::testing::ids;
using ecs::testing::memberIds;
using ecs::testing::Probe;
using ecs::testing::RenderProbe;
using namespace ecs::components;

// Builds an unregistered entity that already holds the given components, so registering it later
// proposes it with them in place.
std::shared_ptr<Entity> entityWith(std::vector<std::shared_ptr<ecs::Component>> cmps) {
    auto e = std::make_shared<Entity>();
    e->add(cmps);
    return e;
}

// Entities with none, one or several components against systems needing none,
// one or several, through add and remove, and a system registered last.
TEST(Engine, MembershipFollowsComponents) {
    Engine engine;
    // An empty class list makes every registered entity a member of this system, whatever it
    // holds.
    auto none = std::make_shared<Probe>(ecs::ComponentClasses{});
    auto pos = std::make_shared<Probe>(ecs::classes<Pos>());
    auto posSpeed = std::make_shared<RenderProbe>(ecs::classes<Pos, Speed>());
    engine.addSystems({none, pos, posSpeed});

    auto bare = entityWith({});
    auto placed = entityWith({std::make_shared<Pos>()});
    auto moving = entityWith({std::make_shared<Pos>(), std::make_shared<Speed>(1)});
    auto fast = entityWith({std::make_shared<Speed>(2)});
    engine.addEntities({bare, placed, moving, fast});
    // Registered after the entities, so it must take in the existing entities holding Speed at
    // once, moving and fast.
    auto late = std::make_shared<Probe>(ecs::classes<Speed>());
    engine.addSystems({late});

    // Expected members of each system after one step, listed in ID order as memberIds returns
    // them.
    struct Row {
        std::string step;
        std::vector<std::int32_t> none, pos, posSpeed, late;
    };
    const auto expect = [&](const Row& row) {
        EXPECT_EQ(memberIds(*none), row.none) << row.step;
        EXPECT_EQ(memberIds(*pos), row.pos) << row.step;
        EXPECT_EQ(memberIds(*posSpeed), row.posSpeed) << row.step;
        EXPECT_EQ(memberIds(*late), row.late) << row.step;
    };
    // IDs follow creation order, so each expected list runs bare, placed, moving, fast.
    const std::int32_t b = bare->ID, p = placed->ID, m = moving->ID, f = fast->ID;
    expect({"registered", {b, p, m, f}, {p, m}, {m}, {m, f}});
    placed->add({std::make_shared<Speed>(3)});
    expect({"placed gains Speed", {b, p, m, f}, {p, m}, {p, m}, {p, m, f}});
    // Losing Pos drops moving from both systems that need Pos, while the Speed-only system keeps
    // it.
    moving->remove_cls<Pos>();
    expect({"moving loses Pos", {b, p, m, f}, {p}, {p}, {p, m, f}});
    fast->add({std::make_shared<Pos>()});
    expect({"fast gains Pos", {b, p, m, f}, {p, f}, {p, f}, {p, m, f}});
    // Unregistering takes placed out of every system, including the one needing nothing, and
    // leaves three entities.
    engine.removeEntities({placed});
    expect({"placed unregistered", {b, m, f}, {f}, {f}, {m, f}});
    EXPECT_EQ(engine.ent_cnt(), 3);
}

TEST(Engine, RegisteringAgainOnlyReproposesAndUnregisteringClearsEngine) {
    Engine engine;
    auto pos = std::make_shared<Probe>(ecs::classes<Pos>());
    engine.addSystems({pos});
    auto e = entityWith({std::make_shared<Pos>()});
    auto stranger = entityWith({std::make_shared<Pos>()});
    // Registering the same entity twice counts it once.
    engine.addEntities({e, e});
    EXPECT_EQ(engine.ent_cnt(), 1);
    EXPECT_EQ(e->engine(), &engine);
    // Removing an entity the engine never held changes nothing.
    engine.removeEntities({stranger});
    EXPECT_EQ(engine.ent_cnt(), 1);
    engine.removeEntities({e});
    EXPECT_EQ(engine.ent_cnt(), 0);
    // Unregistering clears the entity's engine pointer and its place in every system.
    EXPECT_EQ(e->engine(), nullptr);
    EXPECT_TRUE(pos->ent_map().empty());
}

TEST(Engine, OneReproposalPerAddAndPerListedRemoval) {
    Engine engine;
    auto update = std::make_shared<Probe>(ecs::classes<Pos>());
    auto render = std::make_shared<RenderProbe>(ecs::classes<Pos>());
    engine.addSystems({update, render});
    auto e = std::make_shared<Entity>();
    engine.addEntities({e});
    struct Step {
        std::string name;
        std::function<void()> run;
        // How many times each system is asked to reconsider e during one step; both systems must
        // count alike.
        std::uint64_t proposals;
    };
    const std::vector<Step> steps = {
        {"add of three",
         [&] {
             // An add of three components proposes once, the same as the empty add that follows
             // it.
             e->add({std::make_shared<Pos>(), std::make_shared<Speed>(1),
                     std::make_shared<Direction>(0, 0)});
         },
         1},
        {"empty add", [&] { e->add({}); }, 1},
        {"remove of three, one present",
         [&] {
             // A remove proposes once per listed component, present or not: three listed give
             // three, and an empty remove gives none.
             e->remove(
                 {std::make_shared<Speed>(1), std::make_shared<Speed>(2), std::make_shared<Pos>()});
         },
         3},
        {"remove_cls of three, none present", [&] { e->remove_cls<Pos, Speed, Speed>(); }, 3},
        {"empty remove", [&] { e->remove({}); }, 0},
    };
    // Counts are taken as differences, since registering e has already proposed it.
    for (const Step& step : steps) {
        const auto before = update->proposals();
        const auto renderBefore = render->proposals();
        step.run();
        EXPECT_EQ(update->proposals() - before, step.proposals) << step.name;
        EXPECT_EQ(render->proposals() - renderBefore, step.proposals) << step.name;
    }
    engine.removeEntities({e});
    const auto before = update->proposals();
    e->add({std::make_shared<Pos>()});
    EXPECT_EQ(update->proposals(), before) << "unregistered entities propose nothing";
}

// Systems are numbered for the membership bookkeeping; beyond the first 64 the
// bookkeeping takes another path, which must agree.
TEST(Engine, ManySystemsKeepTheirMembers) {
    Engine engine;
    std::vector<std::shared_ptr<ecs::System>> systems;
    for (int i = 0; i < 100; ++i) {
        systems.push_back(std::make_shared<Probe>(ecs::classes<Pos>()));
    }
    engine.addSystems(systems);
    auto e = entityWith({std::make_shared<Pos>()});
    engine.addEntities({e});
    // Losing and regaining Pos must take the entity out of, then back into, each of the hundred
    // systems.
    e->remove_cls<Pos>();
    e->add({std::make_shared<Pos>()});
    for (const auto& s : systems) {
        EXPECT_EQ(memberIds(*s), std::vector<std::int32_t>{e->ID});
    }
    engine.removeEntities({e});
    for (const auto& s : systems) {
        EXPECT_TRUE(s->ent_map().empty());
    }
}

TEST(Engine, PassesVisitMembersInIdOrder) {
    Engine engine;
    auto all = std::make_shared<Probe>(ecs::ComponentClasses{});
    engine.addSystems({all});
    auto a = std::make_shared<Entity>();
    auto b = std::make_shared<Entity>();
    auto c = std::make_shared<Entity>();
    // Registered as c, a, b, yet passes and queries both go by ID: a, b, c.
    engine.addEntities({c, a, b});
    engine.update(0.016);
    EXPECT_EQ(all->visited, (std::vector<std::int32_t>{a->ID, b->ID, c->ID}));
    EXPECT_EQ(ids(engine.query({})), (std::vector<std::int32_t>{a->ID, b->ID, c->ID}));
}

// An entity spawned by a pass is visited by later systems in the same frame and
// by the spawning system from the next frame on.
TEST(Engine, EntitySpawnedDuringAPass) {
    Engine engine;
    std::shared_ptr<Entity> spawned;
    // Spawns once, on its first visit, while its own pass is still running.
    auto spawner = std::make_shared<Probe>(ecs::classes<Pos>(), [&](Entity& e) {
        if (!spawned) {
            spawned = entityWith({std::make_shared<Pos>()});
            e.engine()->addEntities({spawned});
        }
    });
    auto later = std::make_shared<Probe>(ecs::classes<Pos>());
    engine.addSystems({spawner, later});
    auto first = entityWith({std::make_shared<Pos>()});
    engine.addEntities({first});

    engine.update(0.016);
    EXPECT_EQ(spawner->visited, (std::vector<std::int32_t>{first->ID}));
    EXPECT_EQ(later->visited, (std::vector<std::int32_t>{first->ID, spawned->ID}));
    engine.update(0.016);
    // In the second frame the spawner visits both, first then spawned, appended after the single
    // visit of the first frame.
    EXPECT_EQ(spawner->visited, (std::vector<std::int32_t>{first->ID, first->ID, spawned->ID}));
}

// An entity removed by the visit of an earlier one is still visited by that
// pass, alive, though the engine has already let it go; it is destroyed once
// the pass has ended.
TEST(Engine, EntityRemovedDuringAPassStaysAliveUntilThePassEnds) {
    Engine engine;
    auto first = entityWith({std::make_shared<Pos>()});
    std::weak_ptr<Entity> second;
    {
        // The scope drops the only local owner of the second entity, so once the engine lets it
        // go, the running pass is all that keeps it.
        auto e = entityWith({std::make_shared<Pos>(7)});
        second = e;
        engine.addEntities({first, e});
    }
    std::vector<double> seenX;
    auto remover = std::make_shared<Probe>(ecs::classes<Pos>(), [&](Entity& e) {
        if (e.ID == first->ID) {
            engine.removeEntities({second.lock()});
            // e.ID + 1 is the second entity's ID, as the two were created one after the other; the
            // map loses it at once, before the pass reaches it.
            EXPECT_FALSE(engine.ent_map().contains(e.ID + 1));
        } else {
            seenX.push_back(e.get<Pos>()->x);
        }
    });
    auto later = std::make_shared<Probe>(ecs::classes<Pos>());
    engine.addSystems({remover, later});

    engine.update(0.016);
    // The second entity was visited alive with its x of 7; the later system, whose pass starts
    // after the removal, sees only first.
    EXPECT_EQ(seenX, std::vector<double>{7});
    EXPECT_EQ(later->visited, (std::vector<std::int32_t>{first->ID}));
    // Freed by the end of the update, once the pass no longer holds it.
    EXPECT_TRUE(second.expired());
}

// A component changed mid-pass: the entity that lost a needed component is
// still visited by the running pass (and sees it gone); the one that gained
// one is visited by later systems in the same frame.
TEST(Engine, ComponentsChangedDuringAPass) {
    Engine engine;
    auto a = entityWith({std::make_shared<Pos>()});
    auto b = entityWith({std::make_shared<Pos>()});
    std::vector<bool> bHadPos;
    auto changer = std::make_shared<Probe>(ecs::classes<Pos>(), [&](Entity& e) {
        if (e.ID == a->ID) {
            b->remove_cls<Pos>();
            a->add({std::make_shared<Speed>(1)});
        } else {
            bHadPos.push_back(e.get<Pos>() != nullptr);
        }
    });
    auto speed = std::make_shared<Probe>(ecs::classes<Speed>());
    engine.addSystems({changer, speed});
    engine.addEntities({a, b});

    engine.update(0.016);
    EXPECT_EQ(changer->visited, (std::vector<std::int32_t>{a->ID, b->ID}));
    EXPECT_EQ(bHadPos, std::vector<bool>{false});
    EXPECT_EQ(speed->visited, (std::vector<std::int32_t>{a->ID}));
}

TEST(Engine, QueryMatchesEveryListedClassBeforeFiltering) {
    Engine engine;
    auto placed = entityWith({std::make_shared<Pos>(1)});
    auto moving = entityWith({std::make_shared<Pos>(2), std::make_shared<Speed>(1)});
    auto fast = entityWith({std::make_shared<Speed>(3)});
    engine.addEntities({placed, moving, fast});
    auto loose = std::make_shared<Entity>();
    // loose holds Pos but is never registered, so no query finds it.
    loose->add({std::make_shared<Pos>()});

    EXPECT_EQ(ids(engine.query({})), (std::vector<std::int32_t>{placed->ID, moving->ID, fast->ID}));
    EXPECT_EQ(ids(engine.query<Pos>()), (std::vector<std::int32_t>{placed->ID, moving->ID}));
    std::vector<std::int32_t> filtered;
    // The filter runs once per entity holding Pos, in ID order, and keeps those it returns true
    // for: placed has x 1 and is dropped, moving has x 2 and is kept. fast lacks Pos, so removing
    // it mid-query leaves the candidates as they were.
    const auto result = engine.query<Pos>([&](Entity& e) {
        filtered.push_back(e.ID);
        engine.removeEntities({fast}); // changes during a query leave it well defined
        return e.get<Pos>()->x > 1;
    });
    EXPECT_EQ(filtered, (std::vector<std::int32_t>{placed->ID, moving->ID}));
    EXPECT_EQ(ids(result), std::vector<std::int32_t>{moving->ID});
}

TEST(Engine, UpdateRunsSystemsInRegistrationOrderAndTwiceWhenRegisteredTwice) {
    Engine engine;
    std::string log;
    auto a = std::make_shared<Probe>(ecs::ComponentClasses{}, [&](Entity&) { log += "a"; });
    auto b = std::make_shared<Probe>(ecs::ComponentClasses{}, [&](Entity&) { log += "b"; });
    engine.update(0.016); // no systems: nothing happens
    // b is listed twice, so each pass over the single entity runs b, a, b.
    engine.addSystems({b, a, b});
    engine.addEntities({std::make_shared<Entity>()});
    engine.update(0.016);
    EXPECT_EQ(log, "bab");
    // Removing b drops only its first registration: the next frame appends "ab", not "ba", and two
    // update systems remain.
    engine.removeSystems({b});
    engine.update(0.016);
    EXPECT_EQ(log, "babab");
    EXPECT_EQ(engine.update_systems().size(), 2u);
    // a stays bound to the engine though b was removed.
    EXPECT_EQ(a->engine(), &engine);
}

// The replayed units of earlier attempts are registered with a new engine while
// they stay in the old one.
TEST(Engine, EntityRegisteredWithTwoEngines) {
    Engine older, newer;
    std::vector<bool> olderSawPos;
    auto olderPos = std::make_shared<Probe>(
        ecs::classes<Pos>(), [&](Entity& e) { olderSawPos.push_back(e.get<Pos>() != nullptr); });
    auto newerPos = std::make_shared<Probe>(ecs::classes<Pos>());
    older.addSystems({olderPos});
    newer.addSystems({newerPos});
    auto unit = entityWith({std::make_shared<Pos>()});
    older.addEntities({unit});
    // The entity's engine pointer now names the newer engine, while the older one still counts it.
    newer.addEntities({unit});
    EXPECT_EQ(unit->engine(), &newer);
    EXPECT_EQ(older.ent_cnt(), 1);

    const auto olderBefore = olderPos->proposals();
    // Changes are proposed only to the engine the entity points at: the older engine's Pos system
    // hears nothing and keeps the entity as a member.
    unit->remove_cls<Pos>();
    EXPECT_EQ(olderPos->proposals(), olderBefore);
    EXPECT_FALSE(newerPos->ent_map().contains(unit->ID));
    EXPECT_TRUE(olderPos->ent_map().contains(unit->ID));
    // So the older engine's pass still visits it, and finds Pos gone.
    older.update(0.016);
    EXPECT_EQ(olderSawPos, std::vector<bool>{false});

    // Removing from the older engine clears the pointer even though the newer engine still holds
    // the entity.
    older.removeEntities({unit});
    EXPECT_EQ(unit->engine(), nullptr);
    EXPECT_TRUE(newer.ent_map().contains(unit->ID));
}

TEST(Engine, BackReferencesOutliveTheEngineWithoutDangling) {
    auto unit = entityWith({std::make_shared<Pos>()});
    auto system = std::make_shared<Probe>(ecs::classes<Pos>());
    {
        Engine engine;
        engine.addSystems({system});
        engine.addEntities({unit});
    }
    // Destroying the engine cleared the back references of both the entity and the system.
    EXPECT_EQ(unit->engine(), nullptr);
    EXPECT_EQ(system->engine(), nullptr);
    // With no engine, these changes are proposed nowhere; a direct update on the system still
    // visits the member it kept, even without Pos.
    unit->add({std::make_shared<Speed>(1)});
    unit->remove_cls<Pos>();
    system->update(0.016);
    EXPECT_EQ(system->visited, std::vector<std::int32_t>{unit->ID});
}

// Dropping a level frees its engine, systems and entities: entities refer to
// their engine, and callbacks to their own entity, without owning them.
TEST(Engine, DroppedLevelLeavesNothingAlive) {
    std::weak_ptr<Entity> unit;
    std::weak_ptr<Probe> system;
    {
        auto engine = std::make_shared<Engine>();
        auto probe = std::make_shared<Probe>(ecs::classes<Pos>());
        auto e = std::make_shared<Entity>();
        // The callback captures an EntityRef rather than a shared pointer, so e does not own
        // itself through its own callback.
        ecs::EntityRef<Entity> self(*e);
        e->when_added<Speed>([self](const std::shared_ptr<Speed>&) {
            if (auto me = self.lock()) {
                me->add({std::make_shared<Direction>(0, 0)});
            }
        });
        e->add({std::make_shared<Pos>(), std::make_shared<Speed>(1)});
        engine->addSystems({probe});
        engine->addEntities({e});
        engine->update(0.016);
        unit = e;
        system = probe;
    }
    // Both expire once the scope ends, so no cycle among engine, system, entity and callback keeps
    // any of them alive.
    EXPECT_TRUE(unit.expired());
    EXPECT_TRUE(system.expired());
}

} // namespace
