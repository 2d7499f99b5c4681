#include "src/entities/SpawnEffect.h"

#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "tests/support/ScenarioEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::SpawnEffect;

std::shared_ptr<ecs::Entity> knight(double width, double height) {
    auto e = std::make_shared<ecs::Entity>();
    e->add({std::make_shared<Pos>(50, 60), std::make_shared<BoundingBox>(0, 0, width, height)});
    return e;
}

// A spawn effect shares the spawned entity's own Pos, so its burst starts
// wherever that entity is when the particles are emitted.
TEST(SpawnEffect, Makeup) {
    const auto source = knight(13, 20);
    const auto effect = std::make_shared<SpawnEffect>(*source);
    EXPECT_EQ(effect->className(), "entities.SpawnEffect");
    EXPECT_EQ(effect->name(), "SpawnEffect_" + std::to_string(effect->ID));
    EXPECT_EQ(scenario::componentNames(*effect),
              (std::vector<std::string>{"ecs.components.Pos", "ecs.components.ParticleEmitter",
                                        "ecs.components.Sound", "ecs.components.Remove"}));
    EXPECT_EQ(effect->get<Pos>(), source->get<Pos>());
    EXPECT_EQ(effect->get<Sound>()->soundName, "spawn");
}

// One burst of 5 to 10 particles in three colours, shrinking from 20..10
// pixels to 1 over 0.5 to 1 seconds.
TEST(SpawnEffect, Burst) {
    const auto burst = SpawnEffect(*knight(13, 20)).get<ParticleEmitter>();
    const ParticleEmitter defaults;
    EXPECT_EQ(burst->angle.from, 0);
    EXPECT_EQ(burst->angle.to, 2 * std::numbers::pi);
    EXPECT_EQ(burst->speed.from, 0);
    EXPECT_EQ(burst->speed.to, 50);
    EXPECT_EQ(burst->total_emits, 1);
    EXPECT_EQ(burst->particles_per_emit.from, 5);
    EXPECT_EQ(burst->particles_per_emit.to, 10);
    EXPECT_EQ(burst->size_start.from, 20);
    EXPECT_EQ(burst->size_start.to, 10);
    EXPECT_EQ(burst->size_end.from, 1);
    EXPECT_EQ(burst->size_end.to, 1);
    EXPECT_EQ(burst->ttl.from, 0.5);
    EXPECT_EQ(burst->ttl.to, 1);
    EXPECT_EQ(burst->interval.from, defaults.interval.from);
    EXPECT_EQ(burst->interval.to, defaults.interval.to);
    EXPECT_EQ(burst->interval_next, defaults.interval_next);
    EXPECT_EQ(burst->time, defaults.time);
    EXPECT_EQ(burst->colors, (std::vector<std::int32_t>{4, 11, 23}));
}

// The emission radius runs from the smaller to the larger side of the source's
// bounding box, whichever is which.
TEST(SpawnEffect, RadiusFromTheBoundingBox) {
    struct Case {
        double width, height, from, to;
    };
    for (const Case c : {Case{13, 20, 13, 20}, Case{20, 13, 13, 20}, Case{8, 8, 8, 8}}) {
        const auto radius = SpawnEffect(*knight(c.width, c.height)).get<ParticleEmitter>()->radius;
        EXPECT_EQ(radius.from, c.from) << c.width << " x " << c.height;
        EXPECT_EQ(radius.to, c.to) << c.width << " x " << c.height;
    }
}

// Registered with the spawned entity, it plays "spawn" once and leaves in the
// same frame; the entity stays.
TEST(SpawnEffect, OnePass) {
    scenario::ScenarioEngine level;
    const auto source = level.add(knight(13, 20));
    const auto effect = level.add(std::make_shared<SpawnEffect>(*source));
    level.frame();
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"spawn"});
    EXPECT_EQ(effect->engine(), nullptr);
    EXPECT_FALSE(effect->has<Remove>());
    EXPECT_NE(source->engine(), nullptr);
}

} // namespace
