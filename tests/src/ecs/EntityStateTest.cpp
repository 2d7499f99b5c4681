#include "src/ecs/EntityState.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Sprite.h"

#include "Probe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ecs::components;

// A shot as the recording keeps it: position, travelled distance, sound.
struct Shot {
    std::shared_ptr<ecs::Entity> entity = std::make_shared<ecs::Entity>();
    std::shared_ptr<Pos> pos = std::make_shared<Pos>(10, 20);
    std::shared_ptr<Distance> distance = std::make_shared<Distance>(0, 50);
    std::shared_ptr<Sound> sound = std::make_shared<Sound>("pew");

    Shot() { entity->add({pos, distance, sound}); }
};

TEST(ComponentCopy, SameClassSameValuesNewObject) {
    const Pos pos(3, 4);
    const auto copy = std::dynamic_pointer_cast<Pos>(pos.copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &pos);
    EXPECT_EQ(copy->x, 3);
    EXPECT_EQ(copy->y, 4);

    Pos target(0, 0);
    EXPECT_TRUE(target.assign(pos));
    EXPECT_EQ(target.x, 3);
    EXPECT_FALSE(target.assign(Distance(7)));
    EXPECT_EQ(target.x, 3);
}

// Records held by reference stay shared: a copy does not clone the pivot.
TEST(ComponentCopy, RecordsHeldByReferenceStayShared) {
    const Sprite sprite("sp_coin");
    const auto copy = std::static_pointer_cast<Sprite>(sprite.copy());
    EXPECT_EQ(copy->pivot, sprite.pivot);
}

// After a flight that ended in a hit, the shot is put back as it was fired:
// the same component objects, their values reset, its sound back, its tag gone.
TEST(EntityState, RestoresComponentsAndTheirValues) {
    Shot shot;
    const ecs::EntityState fired(*shot.entity);

    shot.pos->x = 99;
    shot.distance->traveled = 30;
    shot.entity->remove({shot.sound});
    shot.entity->add({std::make_shared<Remove>()});

    fired.restore(*shot.entity);
    EXPECT_EQ(shot.entity->get<Pos>(), shot.pos);
    EXPECT_EQ(shot.pos->x, 10);
    EXPECT_EQ(shot.pos->y, 20);
    EXPECT_EQ(shot.entity->get<Distance>(), shot.distance);
    EXPECT_EQ(shot.distance->traveled, 0);
    EXPECT_EQ(shot.entity->get<Sound>(), shot.sound);
    EXPECT_EQ(shot.sound->soundName, "pew");
    EXPECT_FALSE(shot.entity->has<Remove>());
    EXPECT_EQ(shot.entity->cmp_map().size(), 3u);
}

// A component replaced by another of its class gets the saved object back.
TEST(EntityState, ReplacedComponentIsPutBack) {
    Shot shot;
    const ecs::EntityState fired(*shot.entity);
    shot.entity->add({std::make_shared<Sound>("hit1")});
    fired.restore(*shot.entity);
    EXPECT_EQ(shot.entity->get<Sound>(), shot.sound);
}

TEST(EntityState, RestoredEntityRejoinsItsSystems) {
    Shot shot;
    const ecs::EntityState fired(*shot.entity);
    ecs::Engine engine;
    auto sounds = std::make_shared<ecs::testing::Probe>(ecs::classes<Sound>());
    auto removals = std::make_shared<ecs::testing::Probe>(ecs::classes<Remove>());
    engine.addSystems({sounds, removals});
    engine.addEntities({shot.entity});
    shot.entity->remove({shot.sound});
    shot.entity->add({std::make_shared<Remove>()});
    ASSERT_TRUE(removals->ent_map().contains(shot.entity->ID));

    fired.restore(*shot.entity);
    EXPECT_TRUE(sounds->ent_map().contains(shot.entity->ID));
    EXPECT_FALSE(removals->ent_map().contains(shot.entity->ID));
}

TEST(EntityState, ListenersRunForWhatComesBack) {
    Shot shot;
    const ecs::EntityState fired(*shot.entity);
    int heard = 0;
    shot.entity->when_added<Sound>([&](const std::shared_ptr<Sound>&) { ++heard; });
    fired.restore(*shot.entity);
    EXPECT_EQ(heard, 0);
    shot.entity->remove({shot.sound});
    fired.restore(*shot.entity);
    EXPECT_EQ(heard, 1);
}

} // namespace
