/*
 * Checks the list that LevelSystems::build returns for a level: the kind and the needed component
 * names of each entry in frame order, where the update systems end and the render systems begin,
 * and which of the level's objects each system keeps. A Level value owns the controller, mixer,
 * player, collision tilemap, particle data, sprite map and tilemap render system, and parts()
 * hands them over, so each test builds from fresh objects and compares by address or by shared
 * pointer. Other tests register the built list in an Engine to check its order and membership, and
 * check that a missing tilemap render system makes build throw.
 */
#include "src/ecs/systems/LevelSystems.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/RenderSystem.h"
#include "src/ecs/UpdateSystem.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/ecs/systems/ApproachSystem.h"
#include "src/ecs/systems/ArrowRenderSystem.h"
#include "src/ecs/systems/ClosestSystem.h"
#include "src/ecs/systems/CollectSystem.h"
#include "src/ecs/systems/CollisionSystem.h"
#include "src/ecs/systems/ControllerSystem.h"
#include "src/ecs/systems/CooldownSystem.h"
#include "src/ecs/systems/DamageSystem.h"
#include "src/ecs/systems/DashSystem.h"
#include "src/ecs/systems/DirectSpriteSystem.h"
#include "src/ecs/systems/HealthBarSystem.h"
#include "src/ecs/systems/HealthRenderSystem.h"
#include "src/ecs/systems/HealthSystem.h"
#include "src/ecs/systems/HitSystem.h"
#include "src/ecs/systems/IntervalSpawnSystem.h"
#include "src/ecs/systems/MoveSystem.h"
#include "src/ecs/systems/ParticlesRenderSystem.h"
#include "src/ecs/systems/ParticlesUpdateSystem.h"
#include "src/ecs/systems/PlaySystem.h"
#include "src/ecs/systems/ProximityTriggerSystem.h"
#include "src/ecs/systems/RecordSystem.h"
#include "src/ecs/systems/RemoveSystem.h"
#include "src/ecs/systems/RenderRenderSystem.h"
#include "src/ecs/systems/RepositionSystem.h"
#include "src/ecs/systems/SoundSystem.h"
#include "src/ecs/systems/SpriteRenderSystem.h"
#include "src/ecs/systems/TilemapCollisionSystem.h"
#include "src/ecs/systems/TilemapRenderSystem.h"
#include "src/ecs/systems/TilemapUpdateSystem.h"
#include "src/ecs/systems/TimerSystem.h"

#include "morv/Error.h"
#include "morv/audio/AudioMixer.h"
#include "morv/input/Controller.h"

#include "DrawFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::systems;
using ecs::components::Pos;

// Holds everything the built systems point at; pad and mixer are passed by address, so a Level
// must outlive the systems built from it.
struct Level {
    morv::input::Controller pad{0};
    morv::audio::AudioMixer mixer;
    std::shared_ptr<ecs::Entity> player = std::make_shared<ecs::Entity>();
    std::shared_ptr<morv::Tilemap> collision = systems_test::layer("collision", {"."}, 1, 1);
    std::shared_ptr<ParticlesData> particles = std::make_shared<ParticlesData>();
    std::shared_ptr<morv::SpriteMap> sprites = systems_test::spriteMap({});
    // tiles is built from sprites, so it must stay declared after sprites: members are initialised
    // in declaration order.
    std::shared_ptr<TilemapRenderSystem> tiles =
        std::make_shared<TilemapRenderSystem>(TilemapRenderSystem::Layers{}, sprites);

    // The braces fill LevelSystems::Parts by position, so their order must follow its fields; the
    // one collision tilemap fills both the collision slot and the map under "collision", which the
    // first test finds again in TilemapCollisionSystem and TilemapUpdateSystem.
    LevelSystems::Parts parts() {
        return {&pad,   player,    collision, {{"collision", collision}},
                &mixer, particles, sprites,   tiles};
    }
};

// A plain function template, so each instance can sit in the table as a function pointer; a
// pointer dynamic_cast yields null on a mismatch instead of throwing, and a subclass of S also
// passes.
template <class S>
bool is(const ecs::System& s) {
    return dynamic_cast<const S*>(&s) != nullptr;
}

// Keeps the order need_cmps gives, so the comparison with the table is order-sensitive: MoveSystem
// must list Move, Pos, Speed, Direction in that order.
std::vector<std::string> needs(const ecs::System& s) {
    std::vector<std::string> out;
    for (const auto key : s.need_cmps()) {
        out.emplace_back(key.name());
    }
    return out;
}

// The thirty systems in frame order, each of its kind with its needs, and the
// objects the level handed over where the systems keep them.
TEST(LevelSystems, ThirtySystemsInFrameOrderWithTheirNeeds) {
    // Component names carry this prefix; IntervalSpawn sits directly in ecs, so its row is written
    // without it.
    const std::string c = "ecs.components.";
    const struct {
        const char* name;
        bool (*is)(const ecs::System&);
        std::vector<std::string> needs;
    } table[] = {
        {"ControllerSystem", is<ControllerSystem>, {c + "Controller", c + "Direction"}},
        {"DirectSpriteSystem",
         is<DirectSpriteSystem>,
         {c + "Sprite", c + "Direction", c + "DirectSprite"}},
        {"ProximityTriggerSystem", is<ProximityTriggerSystem>, {c + "Pos", c + "ProximityTrigger"}},
        {"ClosestSystem", is<ClosestSystem>, {c + "Pos", c + "Closest"}},
        {"TimerSystem", is<TimerSystem>, {c + "Timer"}},
        {"CooldownSystem", is<CooldownSystem>, {c + "Cooldown"}},
        {"ApproachSystem", is<ApproachSystem>, {c + "Direction", c + "Pos", c + "Approach"}},
        {"MoveSystem", is<MoveSystem>, {c + "Move", c + "Pos", c + "Speed", c + "Direction"}},
        {"RepositionSystem", is<RepositionSystem>, {c + "Reposition"}},
        {"CollectSystem", is<CollectSystem>, {c + "Collect"}},
        {"DashSystem", is<DashSystem>, {c + "Direction", c + "Speed", c + "Dash"}},
        {"HitSystem", is<HitSystem>, {c + "Hitbox", c + "Pos"}},
        {"CollisionSystem", is<CollisionSystem>, {c + "Collision"}},
        {"TilemapCollisionSystem",
         is<TilemapCollisionSystem>,
         {c + "TilemapCollision", c + "Pos", c + "Direction", c + "Speed"}},
        {"RecordSystem", is<RecordSystem>, {c + "Record"}},
        {"PlaySystem", is<PlaySystem>, {c + "Play"}},
        {"TilemapUpdateSystem", is<TilemapUpdateSystem>, {c + "TilemapUpdate"}},
        {"SoundSystem", is<SoundSystem>, {c + "Sound"}},
        {"ParticlesUpdateSystem", is<ParticlesUpdateSystem>, {c + "Pos", c + "ParticleEmitter"}},
        {"IntervalSpawnSystem", is<IntervalSpawnSystem>, {"ecs.IntervalSpawn"}},
        {"RemoveSystem", is<RemoveSystem>, {c + "Remove"}},
        {"HealthBarSystem", is<HealthBarSystem>, {c + "HealthBar"}},
        {"DamageSystem", is<DamageSystem>, {c + "Damage", c + "Health"}},
        {"HealthSystem", is<HealthSystem>, {c + "Health"}},
        {"TilemapRenderSystem", is<TilemapRenderSystem>, {c + "TilemapMob", c + "Sprite"}},
        {"SpriteRenderSystem", is<SpriteRenderSystem>, {c + "Pos", c + "SpriteRender"}},
        {"ArrowRenderSystem", is<ArrowRenderSystem>, {c + "Arrow", c + "Pos", c + "Direction"}},
        {"HealthRenderSystem",
         is<HealthRenderSystem>,
         {c + "BoundingBox", c + "Health", c + "HealthBar", c + "Pos"}},
        {"RenderRenderSystem", is<RenderRenderSystem>, {c + "Render"}},
        {"ParticlesRenderSystem", is<ParticlesRenderSystem>, {}},
    };
    Level level;
    const auto systems = LevelSystems::build(level.parts());
    // ASSERT stops the test here, so the loop never indexes past either list.
    ASSERT_EQ(systems.size(), std::size(table));
    for (size_t i = 0; i < systems.size(); ++i) {
        EXPECT_TRUE(table[i].is(*systems[i])) << i << " " << table[i].name;
        EXPECT_EQ(needs(*systems[i]), table[i].needs) << i << " " << table[i].name;
        // Every index below LevelSystems::UPDATE_SYSTEMS must be an UpdateSystem and not a
        // RenderSystem, every later one the reverse; the table puts 24 update rows before 6 render
        // rows.
        const bool update = i < LevelSystems::UPDATE_SYSTEMS;
        EXPECT_EQ(dynamic_cast<ecs::UpdateSystem*>(systems[i].get()) != nullptr, update) << i;
        EXPECT_EQ(dynamic_cast<ecs::RenderSystem*>(systems[i].get()) != nullptr, !update) << i;
    }

    // The indexes here are table rows (0 ControllerSystem, 9 CollectSystem, 13
    // TilemapCollisionSystem and so on), so moving a row means moving its index;
    // static_pointer_cast checks nothing itself and leans on the kind checks of the loop above.
    EXPECT_EQ(std::static_pointer_cast<ControllerSystem>(systems[0])->ctrl, &level.pad);
    EXPECT_EQ(std::static_pointer_cast<CollectSystem>(systems[9])->collector, level.player);
    EXPECT_EQ(std::static_pointer_cast<TilemapCollisionSystem>(systems[13])->tilemap,
              level.collision);
    EXPECT_EQ(std::static_pointer_cast<TilemapUpdateSystem>(systems[16])->tilemaps.at("collision"),
              level.collision);
    EXPECT_EQ(std::static_pointer_cast<SoundSystem>(systems[17])->audio, &level.mixer);
    EXPECT_EQ(std::static_pointer_cast<ParticlesUpdateSystem>(systems[18])->data, level.particles);
    // The level's tilemap render system goes into the list as the very same object, so the shared
    // pointers compare equal.
    EXPECT_EQ(systems[24], level.tiles);
    EXPECT_EQ(std::static_pointer_cast<SpriteRenderSystem>(systems[25])->sprites, level.sprites);
    EXPECT_EQ(std::static_pointer_cast<ParticlesRenderSystem>(systems[29])->data, level.particles);
}

// Registered in one call, they run in that order: the engine keeps 24 update
// and 6 render systems.
TEST(LevelSystems, OneRegistrationGivesTheFrameOrder) {
    Level level;
    const auto systems = LevelSystems::build(level.parts());
    ecs::Engine engine;
    // One call with the mixed list; the engine splits it into its update and render lists, each in
    // the order given.
    engine.addSystems(systems);
    ASSERT_EQ(engine.update_systems().size(), 24u);
    ASSERT_EQ(engine.render_systems().size(), 6u);
    // The 24 update systems are the first entries of the built list and the 6 render systems the
    // last, at 24 to 29.
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(engine.update_systems()[i], systems[i]) << i;
    }
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(engine.render_systems()[i], systems[24 + i]) << i;
    }
}

// Entities the level registered before its systems are members at once; one
// without components belongs to the particle drawing only.
TEST(LevelSystems, SystemsRegisteredAfterEntitiesGetTheirMembers) {
    Level level;
    ecs::Engine engine;
    // With no components at all, bare matches only ParticlesRenderSystem, which needs nothing.
    auto bare = std::make_shared<ecs::Entity>();
    auto marker = std::make_shared<ecs::Entity>();
    // Pos, SpriteRender and Sprite together meet only SpriteRenderSystem's needs;
    // DirectSpriteSystem also needs Direction and DirectSprite.
    marker->add({std::make_shared<Pos>(1, 1), std::make_shared<ecs::components::SpriteRender>(),
                 std::make_shared<ecs::components::Sprite>("sp_current")});
    auto recorded = std::make_shared<ecs::Entity>();
    // Record takes the entity it sits on; with Record alone the entity meets only RecordSystem's
    // need.
    recorded->add({std::make_shared<ecs::components::Record>(*recorded)});
    // The entities are registered before any system exists, so membership below can only come from
    // addSystems going over the entities already there.
    engine.addEntities({bare, marker, recorded});

    const auto systems = LevelSystems::build(level.parts());
    engine.addSystems(systems);
    for (size_t i = 0; i < systems.size(); ++i) {
        // Index 29 is ParticlesRenderSystem, 25 SpriteRenderSystem and 14 RecordSystem.
        EXPECT_EQ(systems[i]->ent_map().contains(bare->ID), i == 29) << i;
        EXPECT_EQ(systems[i]->ent_map().contains(marker->ID), i == 25 || i == 29) << i;
        EXPECT_EQ(systems[i]->ent_map().contains(recorded->ID), i == 14 || i == 29) << i;
    }
}

TEST(LevelSystems, NeedsTheTileMapRenderSystem) {
    Level level;
    auto parts = level.parts();
    // Only the tilemap render system is emptied; every other part stays as Level made it.
    parts.tilemapRenderSystem = nullptr;
    EXPECT_THROW(LevelSystems::build(parts), morv::Error);
}

} // namespace
