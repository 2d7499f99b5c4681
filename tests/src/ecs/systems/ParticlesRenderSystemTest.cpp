#include "src/ecs/systems/ParticlesRenderSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/systems/ParticlesUpdateSystem.h"

#include "morv/FrameBuffer.h"

#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::ParticlesRenderSystem;

Particle particle(double x, double y, double size, std::int32_t color) {
    Particle p;
    p.pos = {x, y};
    p.size_start = p.size_end = size;
    p.ttl = 1;
    p.color = color;
    return p;
}

// Up to size 1 a single pixel; between 1 and 2 nothing (the radius truncates
// to 0); from 2 on a filled disc whose radius is half the size, truncated.
TEST(ParticlesRenderSystem, SizesFromPixelToDiscs) {
    ParticlesRenderSystem system(std::make_shared<ParticlesData>());
    for (const Particle& p : {particle(1, 2, 1, 10), particle(4.9, 2.9, 1.5, 10),
                              particle(7.5, 2, 2, 11), particle(12, 2.7, 5, 12)}) {
        system.data->particles.push_back(p);
    }
    morv::FrameBuffer fb(16, 5);
    system.render(fb);
    EXPECT_EQ(test::picture(fb), test::grid({
                                     "...........ccc..",
                                     ".......b..ccccc.",
                                     ".a....bbb.ccccc.",
                                     ".......b..ccccc.",
                                     "...........ccc..",
                                 }));
}

// Colour 0 is never drawn, neither as a pixel nor as a disc.
TEST(ParticlesRenderSystem, ColourZeroNeverDrawn) {
    ParticlesRenderSystem system(std::make_shared<ParticlesData>());
    system.data->particles.push_back(particle(1, 1, 1, 0));
    system.data->particles.push_back(particle(2, 2, 4, 0));
    morv::FrameBuffer fb(5, 5);
    fb.clear(5);
    system.render(fb);
    EXPECT_EQ(test::picture(fb), test::grid({"55555", "55555", "55555", "55555", "55555"}));
}

// Level coordinates through the frame buffer's scroll; later particles over
// earlier ones.
TEST(ParticlesRenderSystem, ThroughScrollLaterOverEarlier) {
    ParticlesRenderSystem system(std::make_shared<ParticlesData>());
    system.data->particles.push_back(particle(1, 11, 2, 3));
    system.data->particles.push_back(particle(1, 11, 1, 4));
    morv::FrameBuffer fb(3, 3);
    fb.scrollY = -10;
    system.render(fb);
    EXPECT_EQ(test::picture(fb), test::grid({".3.", "343", ".3."}));
}

// From the start size to the end size over the lifetime, not clamped past it;
// a particle without a lifetime is at its end size.
TEST(ParticlesRenderSystem, SizeOverLife) {
    const struct {
        double start, end, time, ttl, size;
    } table[] = {
        {1, 10, 0, 0.5, 1},       {1, 10, 0.25, 0.5, 5.5}, {1, 10, 0.5, 0.5, 10},
        {1, 10, 0.55, 0.5, 10.9}, {20, 1, 0.5, 1, 10.5},   {1, 10, 0, 0, 10},
        {1, 10, 0.3, -1, 10},
    };
    for (const auto& row : table) {
        Particle p;
        p.size_start = row.start;
        p.size_end = row.end;
        p.time = row.time;
        p.ttl = row.ttl;
        EXPECT_NEAR(ParticlesRenderSystem::size(p), row.size, 1e-12) << row.time << "/" << row.ttl;
    }
}

// Particles with values that are not numbers draw nothing rather than
// something undefined.
TEST(ParticlesRenderSystem, NonNumbersDrawNothing) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    ParticlesRenderSystem system(std::make_shared<ParticlesData>());
    Particle p = particle(1, 1, nan, 7);
    system.data->particles.push_back(p);
    morv::FrameBuffer fb(3, 3);
    system.render(fb);
    EXPECT_EQ(test::picture(fb), test::grid({"...", "...", "..."}));
}

// A particle of lifetime 0.5 emitted in frame 0 at 60 frames a second: drawn
// where it was emitted in that frame, moved from frame 1 on, and drawn for the
// last time in the frame before the update that removes it, already at its
// lifetime.
TEST(ParticlesRenderSystem, LastDrawnInTheFrameBeforeRemoval) {
    auto data = std::make_shared<ParticlesData>();
    auto update = std::make_shared<ecs::systems::ParticlesUpdateSystem>(data);
    ecs::Engine engine;
    engine.addSystems({update, std::make_shared<ParticlesRenderSystem>(data)});
    auto emitter = std::make_shared<ParticleEmitter>();
    emitter->total_emits = 1;
    emitter->ttl = {0.5, 0.5};
    emitter->speed = {90, 90};
    emitter->colors = {7};
    auto effect = std::make_shared<ecs::Entity>();
    effect->add({std::make_shared<Pos>(2.25, 1), emitter});
    engine.addEntities({effect});

    std::vector<double> agesDrawn;
    std::vector<int> columns;
    for (int f = 0; f < 40; ++f) {
        morv::FrameBuffer fb(64, 3);
        engine.update(1.0 / 60);
        engine.render(fb);
        for (int x = 0; x < 64; ++x) {
            if (fb.get(x, 1) == 7) {
                columns.push_back(x);
                agesDrawn.push_back(data->particles.front().time);
            }
        }
    }
    ASSERT_GE(agesDrawn.size(), 31u);
    ASSERT_LE(agesDrawn.size(), 32u);
    EXPECT_EQ(columns[0], 2);
    EXPECT_EQ(columns[1], 3);
    EXPECT_GE(agesDrawn.back(), 0.5);
    EXPECT_LT(agesDrawn[agesDrawn.size() - 2], 0.5);
    EXPECT_TRUE(data->particles.empty());
}

// Every entity is a member, also one without components; the drawing does not
// depend on them.
TEST(ParticlesRenderSystem, EveryEntityIsAMember) {
    auto system = std::make_shared<ParticlesRenderSystem>(std::make_shared<ParticlesData>());
    ecs::Engine engine;
    engine.addSystems({system});
    engine.addEntities({std::make_shared<ecs::Entity>(), std::make_shared<ecs::Entity>()});
    EXPECT_EQ(system->ent_map().size(), 2u);
    EXPECT_TRUE(system->need_cmps().empty());
}

} // namespace
