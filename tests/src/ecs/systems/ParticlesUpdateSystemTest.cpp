#include "src/ecs/systems/ParticlesUpdateSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"

#include "EmissionRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::ParticlesUpdateSystem;
using systems_test::ScriptedRandom;
using systems_test::SeededRandom;

// One emitter at (10, 20) in an engine whose only system is the particle update.
struct Emitting {
    std::shared_ptr<ParticlesData> data = std::make_shared<ParticlesData>();
    std::shared_ptr<ParticlesUpdateSystem> system = std::make_shared<ParticlesUpdateSystem>(data);
    ecs::Engine engine;
    std::shared_ptr<ecs::Entity> entity = std::make_shared<ecs::Entity>();
    std::shared_ptr<ParticleEmitter> emitter = std::make_shared<ParticleEmitter>();

    Emitting() {
        engine.addSystems({system});
        entity->add({std::make_shared<Pos>(10, 20), emitter});
        engine.addEntities({entity});
    }

    // Runs the frames and gives those in which the emitter emitted; its
    // particles live long enough to be counted.
    std::vector<int> emissions(int frames, double dt) {
        emitter->ttl = {100, 100};
        std::vector<int> out;
        for (int f = 0; f < frames; ++f) {
            const auto before = data->particles.size();
            engine.update(dt);
            if (data->particles.size() > before) {
                out.push_back(f);
            }
        }
        return out;
    }
};

// The draws of one emission, in order: the count, the start distance once,
// then per particle speed, angle, lifetime, colour, start and end size; last
// the next wait, which is taken from the time gathered.
TEST(ParticlesUpdateSystem, EmissionDrawsInOrder) {
    Emitting e;
    e.emitter->particles_per_emit = {1, 3};
    e.emitter->radius = {0, 10};
    e.emitter->speed = {0, 100};
    e.emitter->angle = {0, std::numbers::pi};
    e.emitter->ttl = {0, 2};
    e.emitter->colors = {4, 11, 23};
    e.emitter->size_start = {0, 10};
    e.emitter->size_end = {0, 10};
    e.emitter->interval = {0.1, 0.3};
    ScriptedRandom random{0.6, 0.5,                                    // 2 particles, 5 px out
                          0.1, 0.5, 0.25, 0.5,  0.3, 0.7,              // the first
                          0.2, 0.0, 0.5,  0.99, 0.0, 1.0 - 1.0 / 1024, // the second
                          0.5};                                        // the next wait: 0.2
    e.engine.update(0.016);
    EXPECT_EQ(random.draws, 15);
    ASSERT_EQ(e.data->particles.size(), 2u);

    const Particle& first = e.data->particles.front();
    EXPECT_EQ(first.time, 0);
    EXPECT_NEAR(first.vel.x, 0, 1e-12);
    EXPECT_NEAR(first.vel.y, 10, 1e-12);
    EXPECT_EQ(first.ttl, 0.5);
    EXPECT_NEAR(first.pos.x, 10, 1e-12);
    EXPECT_NEAR(first.pos.y, 25, 1e-12);
    EXPECT_EQ(first.color, 11);
    EXPECT_EQ(first.size_start, 3);
    EXPECT_EQ(first.size_end, 7);
    EXPECT_EQ(first.emitter.lock(), e.emitter);

    const Particle& second = e.data->particles.back();
    EXPECT_NEAR(second.vel.x, 20, 1e-12);
    EXPECT_NEAR(second.vel.y, 0, 1e-12);
    EXPECT_EQ(second.pos.x, 15);
    EXPECT_EQ(second.pos.y, 20);
    EXPECT_EQ(second.color, 23);
    EXPECT_EQ(second.size_start, 0);
    EXPECT_NEAR(second.size_end, 10, 0.01);

    EXPECT_NEAR(e.emitter->interval_next, 0.2, 1e-12);
    EXPECT_NEAR(e.emitter->time, 0.1 - 0.2, 1e-12);
}

// Each particle starts at the drawn distance from the entity in the direction
// it flies: an emission rings the entity. A distance of 0 starts them on it.
TEST(ParticlesUpdateSystem, ParticlesStartAtDrawnDistanceAlongTheirFlight) {
    for (const double distance : {0.0, 1.5, 13.0}) {
        Emitting e;
        e.emitter->particles_per_emit = {4, 4};
        e.emitter->radius = {distance, distance};
        e.emitter->speed = {1, 1};
        e.emitter->angle = {0, 2 * std::numbers::pi};
        SeededRandom random(7);
        e.engine.update(0.016);
        ASSERT_EQ(e.data->particles.size(), 4u);
        for (const Particle& p : e.data->particles) {
            EXPECT_NEAR(p.pos.x, 10 + p.vel.x * distance, 1e-9) << distance;
            EXPECT_NEAR(p.pos.y, 20 + p.vel.y * distance, 1e-9) << distance;
        }
    }
}

// The wait: the first emission in the first step, the next once the frame
// time gathered since (the emitting frame not counted) reaches the wait; an
// overshoot carries over.
TEST(ParticlesUpdateSystem, EmissionIntervals) {
    const struct {
        double wait;
        double dt;
        std::vector<int> frames;
    } table[] = {
        {0.125, 0.0625, {0, 3, 6}},
        {0.125, 0.125, {0, 2, 4, 6}},
        {0.125, 0.25, {0, 2, 3, 5, 6}},
        {0.125, 1, {0, 2, 3, 4, 5, 6}},
    };
    for (const auto& row : table) {
        Emitting e;
        e.emitter->setIntervalRange(row.wait, row.wait);
        e.emitter->time = row.wait;
        EXPECT_EQ(e.emissions(7, row.dt), row.frames) << row.dt;
    }
    // The defaults: 0.1 seconds, one particle of size 1 and colour 29.
    Emitting defaults;
    EXPECT_EQ(defaults.emissions(7, 0.05), (std::vector<int>{0, 3, 6}));
    const Particle& p = defaults.data->particles.front();
    EXPECT_EQ(p.color, 29);
    EXPECT_EQ(p.size_start, 1);
    EXPECT_EQ(p.size_end, 1);
}

// k emissions, then the emitter leaves its entity in the next step; the entity
// stays, and its particles live on.
TEST(ParticlesUpdateSystem, TotalEmits) {
    const struct {
        std::optional<std::int32_t> total;
        std::vector<int> frames;
        int removedIn; // -1: never
    } table[] = {
        {0, {}, 0},
        {-1, {}, 0},
        {1, {0}, 1},
        {3, {0, 2, 4}, 5},
        {std::nullopt, {0, 2, 4, 6, 8}, -1},
    };
    for (const auto& row : table) {
        Emitting e;
        e.emitter->total_emits = row.total;
        e.emitter->ttl = {100, 100};
        int removedIn = -1;
        std::vector<int> frames;
        for (int f = 0; f < 9; ++f) {
            const auto before = e.data->particles.size();
            e.engine.update(0.1);
            if (e.data->particles.size() > before) {
                frames.push_back(f);
            }
            if (removedIn < 0 && !e.entity->has<ParticleEmitter>()) {
                removedIn = f;
            }
        }
        EXPECT_EQ(frames, row.frames) << row.total.value_or(99);
        EXPECT_EQ(removedIn, row.removedIn) << row.total.value_or(99);
        EXPECT_EQ(e.data->particles.size(), row.frames.size());
        EXPECT_EQ(e.entity->engine(), &e.engine);
    }
}

// Without colours a particle gets colour 0 (never drawn); the colour is still
// drawn for, so the later draws stay in their places.
TEST(ParticlesUpdateSystem, NoColoursGiveColourZero) {
    Emitting e;
    e.emitter->colors.clear();
    e.emitter->size_start = {0, 10};
    ScriptedRandom random{0, 0, 0, 0, 0, 0.9, 0.5};
    e.engine.update(0.1);
    EXPECT_EQ(e.data->particles.front().color, 0);
    EXPECT_EQ(e.data->particles.front().size_start, 5);
}

// Counts from rangei: `to` itself only when both ends are equal; a range with
// `from` above `to` gives (to, from]; none for 0 or fewer.
TEST(ParticlesUpdateSystem, ParticlesPerEmission) {
    const struct {
        std::int32_t from, to;
        double r;
        size_t count;
    } table[] = {
        {1, 3, 0, 1}, {1, 3, 0.999, 2}, {10, 20, 0, 10}, {10, 20, 0.9999, 19}, {5, 5, 0.7, 5},
        {3, 1, 0, 3}, {3, 1, 0.5, 2},   {3, 1, 0.99, 1}, {0, 0, 0.5, 0},       {-3, -1, 0.5, 0},
    };
    for (const auto& row : table) {
        Emitting e;
        e.emitter->particles_per_emit = {row.from, row.to};
        ScriptedRandom random{row.r};
        e.engine.update(0.1);
        EXPECT_EQ(e.data->particles.size(), row.count)
            << row.from << ".." << row.to << " " << row.r;
    }
}

TEST(ParticlesUpdateSystem, FloatRangesReadFromFromToTo) {
    const struct {
        double from, to, r, value;
    } table[] = {{2, 5, 0, 2}, {2, 5, 0.5, 3.5}, {5, 2, 0, 5}, {5, 2, 0.5, 3.5}, {4, 4, 0.9, 4}};
    for (const auto& row : table) {
        Emitting e;
        e.emitter->ttl = {row.from, row.to};
        // Count, distance, speed, angle, then the lifetime.
        ScriptedRandom random{0, 0, 0, 0, row.r};
        e.engine.update(0.1);
        EXPECT_EQ(e.data->particles.front().ttl, row.value) << row.from << ".." << row.to;
    }
}

// A particle moves and ages from the frame after its emission, and goes in the
// first update that finds its age at its lifetime, long after its emitter.
TEST(ParticlesUpdateSystem, ParticlesAgeMoveAndExpire) {
    Emitting e;
    e.emitter->total_emits = 1;
    e.emitter->ttl = {1, 1};
    e.emitter->speed = {8, 8};
    e.engine.update(0.25);
    ASSERT_EQ(e.data->particles.size(), 1u);
    EXPECT_EQ(e.data->particles.front().pos.x, 10);
    EXPECT_EQ(e.data->particles.front().time, 0);

    e.engine.removeEntities({e.entity});
    e.entity.reset();
    e.emitter.reset();
    for (int f = 1; f <= 4; ++f) {
        e.engine.update(0.25);
        ASSERT_EQ(e.data->particles.size(), 1u) << f;
        EXPECT_EQ(e.data->particles.front().pos.x, 10 + 2 * f);
        EXPECT_EQ(e.data->particles.front().time, 0.25 * f);
    }
    EXPECT_TRUE(e.data->particles.front().emitter.expired());
    e.engine.update(0.25);
    EXPECT_TRUE(e.data->particles.empty());
}

// A lifetime of 0 or less, or one that is not a number, ends the particle in
// the first update, unmoved.
TEST(ParticlesUpdateSystem, ParticleWithoutLifetimeEndsAtOnce) {
    for (const double ttl : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        ParticlesUpdateSystem system(std::make_shared<ParticlesData>());
        Particle p;
        p.ttl = ttl;
        p.vel = {5, 5};
        system.data->particles.push_back(p);
        system.update(0.1);
        EXPECT_TRUE(system.data->particles.empty()) << ttl;
    }
}

// Removal while walking the store keeps the others in order.
TEST(ParticlesUpdateSystem, ExpiryKeepsTheOthersInOrder) {
    ParticlesUpdateSystem system(std::make_shared<ParticlesData>());
    for (const double ttl : {1.0, 0.0, 1.0, 0.0, 0.0, 1.0}) {
        Particle p;
        p.ttl = ttl;
        p.color = static_cast<std::int32_t>(system.data->particles.size());
        system.data->particles.push_back(p);
    }
    system.update(0.1);
    std::vector<std::int32_t> left;
    for (const Particle& p : system.data->particles) {
        left.push_back(p.color);
    }
    EXPECT_EQ(left, (std::vector<std::int32_t>{0, 2, 5}));
}

// The same seed gives the same particles, draw for draw.
TEST(ParticlesUpdateSystem, SeededRunRepeats) {
    auto run = [] {
        SeededRandom random(2024);
        Emitting e;
        e.emitter->angle = {0, 2 * std::numbers::pi};
        e.emitter->speed = {10, 100};
        e.emitter->particles_per_emit = {10, 20};
        e.emitter->size_end = {3, 10};
        e.emitter->ttl = {0.1, 0.5};
        e.emitter->interval = {0.05, 0.2};
        e.emitter->radius = {13, 20};
        e.emitter->colors = {4, 11, 23};
        std::vector<std::tuple<double, double, double, double, double, std::int32_t, double>> out;
        for (int f = 0; f < 40; ++f) {
            e.engine.update(1.0 / 60);
            for (const Particle& p : e.data->particles) {
                out.emplace_back(p.pos.x, p.pos.y, p.vel.x, p.ttl, p.size_end, p.color, p.time);
            }
        }
        return out;
    };
    const auto first = run();
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(run(), first);
}

TEST(ParticlesUpdateSystem, EmittersNeedPosition) {
    Emitting e;
    auto noPos = std::make_shared<ecs::Entity>();
    noPos->add({std::make_shared<ParticleEmitter>()});
    e.engine.addEntities({noPos});
    EXPECT_EQ(e.system->ent_map().size(), 1u);
    EXPECT_EQ(e.system->need_cmps(), (ecs::classes<Pos, ParticleEmitter>()));
}

} // namespace
