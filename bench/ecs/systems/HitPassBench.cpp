// The hit pass over a crowd the size of "battle" with a hundred replayed
// attempts: 100 units, 1,000 of their shots, 30 knights and 50 arrows on a
// 256 x 480 map (a fixed seed), the shots and arrows hitting what they
// overlap, the knights touching the units. Each benchmark compares the
// system's pass with the pass of its visits over every member (updateEntity
// for each member of a snapshot, the pairwise walk the broad phase narrows)
// on the same crowd in the same run; the callbacks count and change nothing,
// so both see the same crowd every time. Counters: the ratio to the pairwise
// walk, and the calls per pass.

#include "bench/support/Baseline.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/systems/CollisionSystem.h"
#include "src/ecs/systems/HitSystem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace ecs::components;

constexpr double MAP_WIDTH = 256;
constexpr double MAP_HEIGHT = 480;

template <class System>
struct Crowd {
    ecs::Engine engine;
    std::shared_ptr<System> system = std::make_shared<System>();
    std::mt19937 rng{2024};
    std::uint64_t calls = 0;

    Crowd() { engine.addSystems({system}); }

    std::shared_ptr<ecs::Entity> spawn(std::vector<std::shared_ptr<ecs::Component>> cmps) {
        auto e = std::make_shared<ecs::Entity>();
        e->add(cmps);
        engine.addEntities({e});
        return e;
    }

    std::shared_ptr<Pos> somewhere() {
        std::uniform_real_distribution<double> x(0, MAP_WIDTH);
        std::uniform_real_distribution<double> y(0, MAP_HEIGHT);
        return std::make_shared<Pos>(x(rng), y(rng));
    }
};

struct HitCrowd : Crowd<ecs::systems::HitSystem> {
    HitCrowd() {
        using G = HitGroup;
        const Hitbox::Callback count = [this](ecs::Entity&, double, double) { ++calls; };
        const auto box = [&](G group, std::vector<G> hits, double w, double h, bool calls) {
            return std::make_shared<Hitbox>(group, std::move(hits), w, h, 0, 0,
                                            calls ? count : nullptr);
        };
        for (int i = 0; i < 100; ++i) {
            spawn({somewhere(), box(G::PLAYER, {G::ENEMY}, 12, 18, false)});
        }
        for (int i = 0; i < 1000; ++i) {
            spawn({somewhere(), box(G::PLAYER_PROJECTILE, {G::ENEMY}, 4, 4, true)});
        }
        for (int i = 0; i < 30; ++i) {
            spawn({somewhere(), box(G::ENEMY, {G::PLAYER}, 11, 15, true)});
        }
        for (int i = 0; i < 50; ++i) {
            spawn({somewhere(), box(G::ENEMY_PROJECTILE, {G::PLAYER}, 1, 1, true)});
        }
    }
};

struct BodyCrowd : Crowd<ecs::systems::CollisionSystem> {
    BodyCrowd() {
        const Collision::Callback count = [this](ecs::Entity&) { ++calls; };
        for (int i = 0; i < 1000; ++i) {
            spawn({somewhere(), std::make_shared<Collision>(4, nullptr, count)});
        }
    }
};

template <class C>
void PassAgainstEveryMember(benchmark::State& state) {
    C crowd;
    crowd.calls = 0;
    crowd.system->update(0);
    const std::uint64_t calls = crowd.calls;
    bench::compareWithBaseline(
        state, [&] { crowd.system->update(0); },
        // The plain pass of every system: each member's visit over every member.
        [&] { crowd.system->ecs::UpdateSystem::update(0); });
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["members"] = static_cast<double>(crowd.system->ent_map().size());
}
BENCHMARK_TEMPLATE(PassAgainstEveryMember, HitCrowd)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PassAgainstEveryMember, BodyCrowd)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
