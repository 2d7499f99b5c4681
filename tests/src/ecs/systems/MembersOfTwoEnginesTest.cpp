// Replayed units live in the engines of several levels at once. A component
// taken off through one engine leaves the entity listed by the systems of the
// other, which have not been told: every system must pass over a member that
// lacks what it needs or reads, without touching it or calling anything.

#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/Approach.h"
#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Collect.h"
#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Cooldown.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/DirectSprite.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/ProximityTrigger.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Reposition.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/components/TilemapUpdate.h"
#include "src/ecs/components/Timer.h"
#include "src/ecs/systems/ApproachSystem.h"
#include "src/ecs/systems/ClosestSystem.h"
#include "src/ecs/systems/CollectSystem.h"
#include "src/ecs/systems/CollisionSystem.h"
#include "src/ecs/systems/ControllerSystem.h"
#include "src/ecs/systems/CooldownSystem.h"
#include "src/ecs/systems/DamageSystem.h"
#include "src/ecs/systems/DashSystem.h"
#include "src/ecs/systems/DirectSpriteSystem.h"
#include "src/ecs/systems/HealthBarSystem.h"
#include "src/ecs/systems/HealthSystem.h"
#include "src/ecs/systems/HitSystem.h"
#include "src/ecs/systems/IntervalSpawnSystem.h"
#include "src/ecs/systems/MoveSystem.h"
#include "src/ecs/systems/ProximityTriggerSystem.h"
#include "src/ecs/systems/RemoveSystem.h"
#include "src/ecs/systems/RepositionSystem.h"
#include "src/ecs/systems/SoundSystem.h"
#include "src/ecs/systems/TilemapCollisionSystem.h"
#include "src/ecs/systems/TilemapUpdateSystem.h"
#include "src/ecs/systems/TimerSystem.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include "morv/input/Controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using namespace ecs::systems;
using small_engine::Components;

// What a row builds in the first engine: its system, the member to strip, and
// the classes to take off it one at a time (what the system needs or reads).
struct Built {
    // Ticked only by the first engine, which registers it before the member.
    std::shared_ptr<ecs::UpdateSystem> system;
    // Registered in the first engine, then in the second; from then on the member reports the
    // second as its engine.
    std::shared_ptr<ecs::Entity> member;
    // Each class here is stripped in a run of its own, with all objects built anew, so a run never
    // sees the member short of more than one class.
    ecs::ComponentClasses strip;
};

// Counts every callback the systems could call.
struct Calls {
    // Bumped by every callback a row wires up; each run expects it still at zero after its update.
    int count = 0;
    // The returned lambda holds a raw pointer to this Calls, so the Calls must outlive whatever
    // component keeps the lambda.
    auto fn() {
        return [this] { ++count; };
    }
};

// A unit whose actions count as calls.
class Unit : public entities::units::UnitEntity {
public:
    // action_on and action_off both count as calls, so any action reaching the unit shows in the
    // count; calls is borrowed, not owned.
    explicit Unit(Calls* calls) : calls(calls) {}
    void action_on() override { ++calls->count; }
    void action_off() override { ++calls->count; }
    Calls* calls;
};

// The entity comes back unregistered; the test itself registers it in the first engine and then
// the second.
std::shared_ptr<ecs::Entity> entity(const Components& cmps) {
    auto e = std::make_shared<ecs::Entity>();
    e->add(cmps);
    return e;
}

// setup gets the first engine, so rows whose systems look at other entities can spawn a partner
// there, and the Calls to wire every callback into.
struct Row {
    std::string system;
    std::function<Built(ecs::Engine&, Calls&)> setup;
};

// The player's controller of every row.
morv::input::Controller& pad() {
    static morv::input::Controller controller(0);
    return controller;
}

// Each setup builds every object anew on each call, since the test calls it once to count the
// classes to strip and again for every stripped class.
std::vector<Row> rows() {
    return {
        {"ControllerSystem",
         [](ecs::Engine&, Calls& calls) {
             // A Unit rather than a plain entity, so its actions feed the count.
             auto unit = std::make_shared<Unit>(&calls);
             unit->add({std::make_shared<Controller>(), std::make_shared<Direction>(0, 0)});
             return Built{std::make_shared<ControllerSystem>(&pad()), unit,
                          ecs::classes<Controller, Direction>()};
         }},
        {"DirectSpriteSystem",
         [](ecs::Engine&, Calls&) {
             return Built{std::make_shared<DirectSpriteSystem>(),
                          entity({std::make_shared<Sprite>("s"), std::make_shared<Direction>(1, 0),
                                  std::make_shared<DirectSprite>("h", "v")}),
                          ecs::classes<Sprite, Direction, DirectSprite>()};
         }},
        {"ProximityTriggerSystem",
         [](ecs::Engine&, Calls& calls) {
             // The trigger's callback counts as a call; the member has Pos and the trigger until
             // one of them is stripped.
             return Built{
                 std::make_shared<ProximityTriggerSystem>(),
                 entity({std::make_shared<Pos>(), std::make_shared<ProximityTrigger>(
                                                      ecs::ComponentClasses{}, 100,
                                                      [&calls](ecs::Entity&) { ++calls.count; })}),
                 ecs::classes<Pos, ProximityTrigger>()};
         }},
        {"ClosestSystem",
         [](ecs::Engine& a, Calls& calls) {
             // A partner in the first engine carrying Invader, the class the member's Closest asks
             // for, so the search would have something to find.
             small_engine::spawn(a, {std::make_shared<Pos>(1, 0), std::make_shared<Invader>()});
             return Built{
                 std::make_shared<ClosestSystem>(),
                 entity({std::make_shared<Pos>(),
                         std::make_shared<Closest>(
                             100, ecs::classes<Invader>(),
                             [&calls](const std::shared_ptr<ecs::Entity>&) { ++calls.count; })}),
                 ecs::classes<Pos, Closest>()};
         }},
        {"TimerSystem",
         [](ecs::Engine&, Calls& calls) {
             return Built{std::make_shared<TimerSystem>(),
                          entity({std::make_shared<Timer>(1, 0, calls.fn())}),
                          ecs::classes<Timer>()};
         }},
        {"CooldownSystem",
         [](ecs::Engine&, Calls&) {
             return Built{std::make_shared<CooldownSystem>(),
                          entity({std::make_shared<Cooldown>(1)}), ecs::classes<Cooldown>()};
         }},
        {"ApproachSystem",
         [](ecs::Engine&, Calls&) {
             // The target is never registered in any engine; only the Approach holds it.
             auto target = entity({std::make_shared<Pos>(50, 0)});
             return Built{std::make_shared<ApproachSystem>(),
                          entity({std::make_shared<Direction>(0, 0), std::make_shared<Pos>(),
                                  std::make_shared<Approach>(target, 1)}),
                          ecs::classes<Direction, Pos, Approach>()};
         }},
        {"MoveSystem",
         [](ecs::Engine&, Calls&) {
             // Distance stays on the member through every run, since only the four classes
             // MoveSystem needs are stripped.
             return Built{std::make_shared<MoveSystem>(),
                          entity({std::make_shared<Move>(), std::make_shared<Pos>(),
                                  std::make_shared<Speed>(100), std::make_shared<Direction>(1, 0),
                                  std::make_shared<Distance>(0, 1)}),
                          ecs::classes<Move, Pos, Speed, Direction>()};
         }},
        {"RepositionSystem",
         [](ecs::Engine&, Calls& calls) {
             // The Reposition's callback counts as a call.
             return Built{
                 std::make_shared<RepositionSystem>(),
                 entity({std::make_shared<Pos>(),
                         std::make_shared<Reposition>(std::make_shared<Pos>(),
                                                      std::make_shared<Pos>(9, 9), 0, calls.fn())}),
                 ecs::classes<Reposition, Pos>()};
         }},
        {"CollectSystem",
         [](ecs::Engine&, Calls& calls) {
             auto collector = entity({std::make_shared<Pos>(0, 0)});
             // collect->speed is set after construction; the callback counts as a call.
             auto collect = std::make_shared<Collect>([&calls](ecs::Entity&) { ++calls.count; });
             collect->speed = 50;
             // The collector is never registered; only the system holds it.
             return Built{std::make_shared<CollectSystem>(collector),
                          entity({std::make_shared<Pos>(1, 0), collect}),
                          ecs::classes<Collect, Pos>()};
         }},
        {"DashSystem",
         [](ecs::Engine&, Calls&) {
             // The entity and its Dash share these Direction and Speed objects, so stripping one
             // takes it off the entity while the Dash still holds it.
             auto dir = std::make_shared<Direction>(1, 0);
             auto speed = std::make_shared<Speed>(10);
             return Built{std::make_shared<DashSystem>(),
                          entity({dir, speed, std::make_shared<Dash>(dir, speed, 100, 0)}),
                          ecs::classes<Direction, Speed, Dash>()};
         }},
        {"HitSystem",
         [](ecs::Engine& a, Calls& calls) {
             // One counting callback for both sides, so a hit reported to either one shows in the
             // count.
             const auto counting = [&calls](ecs::Entity&, double, double) { ++calls.count; };
             // An enemy partner in the first engine whose groups mirror the member's, both at the
             // same default Pos.
             small_engine::spawn(
                 a, {std::make_shared<Pos>(),
                     std::make_shared<Hitbox>(HitGroup::ENEMY, std::vector{HitGroup::PLAYER}, 10,
                                              10, 0, 0, counting)});
             return Built{
                 std::make_shared<HitSystem>(),
                 entity({std::make_shared<Hitbox>(HitGroup::PLAYER, std::vector{HitGroup::ENEMY},
                                                  10, 10, 0, 0, counting),
                         std::make_shared<Pos>()}),
                 ecs::classes<Hitbox, Pos>()};
         }},
        {"CollisionSystem",
         [](ecs::Engine& a, Calls& calls) {
             // One counting callback shared by the partner and the member, so either side of a
             // collision counts.
             const auto counting = [&calls](ecs::Entity&) { ++calls.count; };
             // The partner sits at the same default Pos as the member.
             small_engine::spawn(
                 a, {std::make_shared<Pos>(), std::make_shared<Collision>(5, nullptr, counting)});
             return Built{std::make_shared<CollisionSystem>(),
                          entity({std::make_shared<Collision>(5, nullptr, counting),
                                  std::make_shared<Pos>()}),
                          ecs::classes<Collision, Pos>()};
         }},
        {"TilemapCollisionSystem",
         [](ecs::Engine&, Calls&) {
             // The system gets a one-row layer; the member carries all four classes the system
             // needs until one is stripped.
             return Built{
                 std::make_shared<TilemapCollisionSystem>(small_engine::layer({"...."})),
                 entity({std::make_shared<TilemapCollision>(4), std::make_shared<Pos>(4, 4),
                         std::make_shared<Direction>(1, 0), std::make_shared<Speed>(10)}),
                 ecs::classes<TilemapCollision, Pos, Direction, Speed>()};
         }},
        {"TilemapUpdateSystem",
         [](ecs::Engine&, Calls&) {
             // A single command under "collision", while the system is given no tilemaps at all.
             auto cmds = std::make_shared<TilemapUpdate::Commands>();
             (*cmds)["collision"] = {{0, 0, nullptr}};
             return Built{std::make_shared<TilemapUpdateSystem>(TilemapUpdateSystem::Tilemaps{}),
                          entity({std::make_shared<TilemapUpdate>(cmds)}),
                          ecs::classes<TilemapUpdate>()};
         }},
        {"SoundSystem",
         [](ecs::Engine&, Calls&) {
             // The system gets no audio at all, only nullptr.
             return Built{std::make_shared<SoundSystem>(nullptr),
                          entity({std::make_shared<Sound>("coin")}), ecs::classes<Sound>()};
         }},
        {"IntervalSpawnSystem",
         [](ecs::Engine&, Calls& calls) {
             // An interval of 0, with a spawner that counts as a call and returns an empty batch.
             return Built{std::make_shared<IntervalSpawnSystem>(),
                          entity({std::make_shared<ecs::IntervalSpawn>(
                              0,
                              [&calls] {
                                  ++calls.count;
                                  return std::vector<std::shared_ptr<ecs::Entity>>{};
                              })}),
                          ecs::classes<ecs::IntervalSpawn>()};
         }},
        {"RemoveSystem",
         [](ecs::Engine&, Calls&) {
             // After its Remove is stripped, the member must still be in the first engine, as
             // checked below.
             return Built{std::make_shared<RemoveSystem>(), entity({std::make_shared<Remove>()}),
                          ecs::classes<Remove>()};
         }},
        {"HealthBarSystem",
         [](ecs::Engine&, Calls&) {
             // Only HealthBar is stripped; the Damage stays on the member in every run.
             return Built{std::make_shared<HealthBarSystem>(),
                          entity({std::make_shared<HealthBar>(), std::make_shared<Damage>(1)}),
                          ecs::classes<HealthBar>()};
         }},
        {"DamageSystem",
         [](ecs::Engine&, Calls&) {
             // Damage 5 on health 5, so both classes are in place until one is stripped.
             return Built{std::make_shared<DamageSystem>(),
                          entity({std::make_shared<Damage>(5), std::make_shared<Health>(5)}),
                          ecs::classes<Damage, Health>()};
         }},
        {"HealthSystem",
         [](ecs::Engine&, Calls&) {
             // Health of 5 with current given as 0.
             return Built{std::make_shared<HealthSystem>(),
                          entity({std::make_shared<Health>(5, 0)}), ecs::classes<Health>()};
         }},
    };
}

// Fails on the first row whose system calls a callback, throws, drops the member or changes its
// components once one class is gone.
TEST(MembersOfTwoEnginesTest, MemberStrippedThroughTheOtherEngineIsPassedOver) {
    for (const Row& row : rows()) {
        // The scratch engine and its Calls serve only to read how many classes the row strips, and
        // are then dropped.
        ecs::Engine scratch;
        Calls unused;
        const std::size_t count = row.setup(scratch, unused).strip.size();
        for (std::size_t k = 0; k < count; ++k) {
            // Fresh engines and Calls for each stripped class, so runs share nothing but the
            // static controller.
            ecs::Engine first;
            Calls calls;
            const Built s = row.setup(first, calls);
            // The system goes in before the member, so the member joins it at registration.
            first.addSystems({s.system});
            first.addEntities({s.member});
            ecs::Engine second;
            // Registering the member again makes the second engine its engine, so the removal
            // below is reported there and not to the first engine's systems.
            second.addEntities({s.member});
            const ecs::ComponentKey stripped = s.strip[k];
            // The first engine's system still lists the member, which now lacks one class it needs
            // or reads.
            s.member->remove_cls({stripped});
            const std::string what = row.system + " without " + std::string(stripped.name());
            ASSERT_EQ(s.member->engine(), &second) << what;
            // Taken after the strip, so the check below compares against the member as the first
            // engine's system will meet it.
            const std::size_t components = s.member->cmp_map().size();

            // Half a second, and an interval of 0 for the spawn row, gives each system a pass over
            // its member.
            EXPECT_NO_THROW(first.update(0.5)) << what;
            // Press and release A, so input sits on the controller the ControllerSystem row reads.
            pad().press(morv::input::ControllerButton::A);
            pad().release(morv::input::ControllerButton::A);

            // No callback, unit action or spawner may have run.
            EXPECT_EQ(calls.count, 0) << what;
            // The first engine must still list the member.
            EXPECT_TRUE(first.ent_map().contains(s.member->ID)) << what;
            // The system must not have added or removed any component.
            EXPECT_EQ(s.member->cmp_map().size(), components) << what;
        }
    }
}

} // namespace
