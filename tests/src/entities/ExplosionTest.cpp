#include "src/entities/Explosion.h"

#include "src/ecs/components/Death.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/systems/ParticlesRenderSystem.h"
#include "src/entities/Bullet.h"
#include "src/shared/ParticlesData.h"
#include "tests/support/ScenarioEngine.h"

#include "morv/FrameBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::Bullet;
using entities::Explosion;

// An explosion stands where its source stood when it was built, on a Pos of
// its own, and carries its sound, its burst and its removal from the start.
TEST(Explosion, Makeup) {
    ecs::Entity source;
    source.add({std::make_shared<Pos>(12, 34)});
    const auto explosion = std::make_shared<Explosion>(source);
    EXPECT_EQ(explosion->className(), "entities.Explosion");
    EXPECT_EQ(explosion->name(), "Explosion_" + std::to_string(explosion->ID));
    EXPECT_EQ(
        scenario::componentNames(*explosion),
        (std::vector<std::string>{"ecs.components.Pos", "ecs.components.Sound",
                                  "ecs.components.ParticleEmitter", "ecs.components.Remove"}));
    const auto pos = explosion->get<Pos>();
    EXPECT_NE(pos, source.get<Pos>());
    source.get<Pos>()->x = 99;
    EXPECT_EQ(pos->x, 12);
    EXPECT_EQ(pos->y, 34);
    EXPECT_EQ(explosion->get<Sound>()->soundName, "explode");
}

// The burst: white particles, 10 to 20 a burst, thrown 10 to 100 pixels per
// second in every direction, growing from 1 to between 3 and 10 pixels over
// 0.1 to 0.5 seconds; every other setting is the emitter's default.
TEST(Explosion, Burst) {
    ecs::Entity source;
    source.add({std::make_shared<Pos>()});
    const auto burst = Explosion(source).get<ParticleEmitter>();
    const ParticleEmitter defaults;
    EXPECT_EQ(burst->angle.from, 0);
    EXPECT_EQ(burst->angle.to, 2 * std::numbers::pi);
    EXPECT_EQ(burst->speed.from, 10);
    EXPECT_EQ(burst->speed.to, 100);
    EXPECT_FALSE(burst->total_emits);
    EXPECT_EQ(burst->particles_per_emit.from, 10);
    EXPECT_EQ(burst->particles_per_emit.to, 20);
    EXPECT_EQ(burst->size_start.from, 1);
    EXPECT_EQ(burst->size_start.to, 1);
    EXPECT_EQ(burst->size_end.from, 3);
    EXPECT_EQ(burst->size_end.to, 10);
    EXPECT_EQ(burst->ttl.from, 0.1);
    EXPECT_EQ(burst->ttl.to, 0.5);
    EXPECT_EQ(burst->interval.from, defaults.interval.from);
    EXPECT_EQ(burst->interval.to, defaults.interval.to);
    EXPECT_EQ(burst->interval_next, defaults.interval_next);
    EXPECT_EQ(burst->time, defaults.time);
    EXPECT_EQ(burst->colors, defaults.colors);
    EXPECT_EQ(burst->radius.from, 0);
    EXPECT_EQ(burst->radius.to, 0);
}

// Two explosions in one frame: "explode" plays once, and both leave in that
// frame without their Remove tag.
TEST(Explosion, TwoInOneFrame) {
    scenario::ScenarioEngine level;
    ecs::Entity a, b;
    a.add({std::make_shared<Pos>(40, 40)});
    b.add({std::make_shared<Pos>(80, 40)});
    auto first = level.add(std::make_shared<Explosion>(a));
    auto second = level.add(std::make_shared<Explosion>(b));
    level.frame();
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"explode"});
    EXPECT_EQ(level.engine.ent_cnt(), 0);
    EXPECT_FALSE(first->has<Remove>());
    EXPECT_FALSE(second->has<Remove>());

    // Two bursts of 10 to 19 white particles, each from its own explosion.
    int atFirst = 0;
    int atSecond = 0;
    for (const Particle& p : level.particles->particles) {
        EXPECT_EQ(p.color, 29);
        EXPECT_EQ(p.pos.y, 40);
        atFirst += p.pos.x == 40;
        atSecond += p.pos.x == 80;
    }
    EXPECT_EQ(atFirst + atSecond, static_cast<int>(level.particles->particles.size()));
    for (const int burst : {atFirst, atSecond}) {
        EXPECT_GE(burst, 10);
        EXPECT_LE(burst, 19);
    }

    const std::size_t thrown = level.particles->particles.size();
    level.frame();
    EXPECT_TRUE(level.sounds().empty());
    EXPECT_EQ(level.particles->particles.size(), thrown); // none of them expired yet
}

// Only an explosion's particles are drawn, never the effect itself: even kept
// in the level past its pass, the picture is the particles' alone.
TEST(Explosion, NeverDrawnItself) {
    scenario::ScenarioEngine level;
    ecs::Entity source;
    source.add({std::make_shared<Pos>(60, 50)});
    auto kept = std::make_shared<Explosion>(source);
    kept->remove_cls<Remove>();
    level.add(kept);
    for (int f = 0; f < 3; ++f) {
        level.frame(0.05);
        ASSERT_FALSE(level.particles->particles.empty());
        morv::FrameBuffer particlesOnly(256, 240);
        particlesOnly.clear(1);
        ecs::systems::ParticlesRenderSystem(level.particles).render(particlesOnly);
        EXPECT_TRUE(std::equal(level.picture.data().begin(), level.picture.data().end(),
                               particlesOnly.data().begin()))
            << "frame " << f;
    }
    EXPECT_NE(kept->engine(), nullptr);
}

// An explosion made at a death, which comes after the removal pass of its
// frame, plays and leaves in the next frame: still exactly once.
TEST(Explosion, AtADeathPlaysInTheNextFrame) {
    scenario::ScenarioEngine level;
    auto enemy = level.enemy(100, 100, 10, 10, 5);
    std::shared_ptr<Explosion> explosion;
    enemy->when_added<Death>([&](const std::shared_ptr<Death>&) {
        explosion = level.add(std::make_shared<Explosion>(*enemy));
        enemy->add({std::make_shared<Remove>()});
    });
    auto bullet = std::make_shared<Bullet>();
    bullet->add({std::make_shared<Pos>(100, 102)});
    level.add(bullet);
    level.frame();
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(level.sounds().empty());
    EXPECT_NE(explosion->engine(), nullptr);
    level.frame();
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"explode"});
    EXPECT_EQ(explosion->engine(), nullptr);
    EXPECT_EQ(level.engine.ent_cnt(), 0);
    level.frame();
    EXPECT_TRUE(level.sounds().empty());
}

// A source without a Pos explodes at the level's origin.
TEST(Explosion, SourceWithoutPos) {
    const auto pos = Explosion(ecs::Entity()).get<Pos>();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->x, 0);
    EXPECT_EQ(pos->y, 0);
}

} // namespace
