#include "src/ecs/systems/RemoveSystem.h"

#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "tests/src/ecs/Probe.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ecs::components;
using ecs::systems::RemoveSystem;
using small_engine::install;
using small_engine::spawn;

// The tag is taken off while the entity is still registered (so the engine
// re-proposes it once more), then the entity leaves the engine; registered
// again later it is not removed again.
TEST(RemoveSystemTest, TagComesOffBeforeTheEntityLeaves) {
    ecs::Engine engine;
    auto watch = install<ecs::testing::Probe>(engine, ecs::classes<Pos>());
    auto system = install<RemoveSystem>(engine);
    auto e = spawn(engine, {std::make_shared<Pos>(), std::make_shared<Remove>()});
    auto stays = spawn(engine, {std::make_shared<Pos>()});
    const auto proposals = watch->proposals();
    engine.update(0.1);
    EXPECT_EQ(watch->proposals(), proposals + 1);
    EXPECT_FALSE(e->has<Remove>());
    EXPECT_EQ(e->engine(), nullptr);
    EXPECT_FALSE(engine.ent_map().contains(e->ID));
    EXPECT_FALSE(watch->ent_map().contains(e->ID));
    EXPECT_TRUE(engine.ent_map().contains(stays->ID));

    engine.addEntities({e});
    engine.update(0.1);
    EXPECT_TRUE(engine.ent_map().contains(e->ID));
    EXPECT_FALSE(system->ent_map().contains(e->ID));
}

// Tagged after the removal pass, an entity stays until the next frame's pass.
TEST(RemoveSystemTest, TagAddedAfterThePassWaitsForTheNextFrame) {
    ecs::Engine engine;
    install<RemoveSystem>(engine);
    std::shared_ptr<ecs::Entity> e = spawn(engine, {std::make_shared<Pos>()});
    install<ecs::testing::Probe>(engine, ecs::classes<Pos>(),
                                 [](ecs::Entity& m) { m.add({std::make_shared<Remove>()}); });
    engine.update(0.1);
    EXPECT_TRUE(engine.ent_map().contains(e->ID));
    EXPECT_TRUE(e->has<Remove>());
    engine.update(0.1);
    EXPECT_FALSE(engine.ent_map().contains(e->ID));
}

} // namespace
