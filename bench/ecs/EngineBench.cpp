// The entity framework at the size of a busy level: 30 update systems needing
// 1 to 4 components each, 1,000 entities with 5 to 10 components each (drawn
// from 20 classes, with a fixed seed). Each benchmark compares the engine with
// a plain vector of the same entities walked in the same run:
//   - OneFrameOfUpdatePasses: engine.update(dt) with trivial bodies, against
//     calling the same bodies over plain vectors of each system's members;
//   - AddThenRemoveOnHundredEntities: one component added and removed again on
//     100 entities (200 re-proposals to 30 systems), against one plain visit
//     per system per re-proposal (6,000 visits);
//   - QueryOfTwoClasses: a query over all entities, against the same test in a
//     plain loop.

#include "bench/ecs/PlainWalk.h"
#include "bench/support/Baseline.h"
#include "src/ecs/Component.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/UpdateSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

// Cmp<0> to Cmp<19> are the only component classes; distinctKinds permutes exactly this many
// indices, so any count up to KINDS yields distinct classes.
constexpr int KINDS = 20;
constexpr int SYSTEMS = 30;
constexpr int ENTITIES = 1000;
// Must divide ENTITIES: entity i * (ENTITIES / CHANGED) is chosen, here every tenth from 0 to 990,
// which keeps every index in range.
constexpr int CHANGED = 100;
constexpr double DT = 1.0 / 60;

// Builds each class name at compile time by overwriting the two zero digits of "bench.Cmp00" with
// N's tens and ones, so N = 7 gives "bench.Cmp07"; two digits cover N up to 99.
template <int N>
constexpr ecs::ClassName<12> cmpName() {
    ecs::ClassName<12> name("bench.Cmp00");
    name.text[9] = static_cast<char>('0' + N / 10);
    name.text[10] = static_cast<char>('0' + N % 10);
    return name;
}

// Each N is a distinct type with its own name, so each has its own class key.
template <int N>
class Cmp : public ecs::ComponentOf<Cmp<N>, cmpName<N>()> {};

using Factory = std::function<std::shared_ptr<ecs::Component>()>;

// Expands the pack in index order, so make[k] creates a Cmp<k> and matches key[k].
template <int... Ns>
std::array<Factory, sizeof...(Ns)> factories(std::integer_sequence<int, Ns...>) {
    return {Factory([] { return std::make_shared<Cmp<Ns>>(); })...};
}

template <int... Ns>
std::array<ecs::ComponentKey, sizeof...(Ns)> keys(std::integer_sequence<int, Ns...>) {
    return {Cmp<Ns>::classKey()...};
}

// Its body only counts, so the measured time is the framework's dispatch and bookkeeping rather
// than work in the systems.
class Counting : public ecs::UpdateSystem {
public:
    using UpdateSystem::UpdateSystem;
    void updateEntity(ecs::Entity&, double) override { ++visits; }
    std::uint64_t visits = 0;
};

// Returns the first count entries of a shuffled 0..KINDS-1, so no kind repeats within a call; each
// call advances rng, so results depend on call order.
std::vector<int> distinctKinds(std::mt19937& rng, int count) {
    std::vector<int> all(KINDS);
    std::iota(all.begin(), all.end(), 0);
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(static_cast<std::size_t>(count));
    return all;
}

struct Level {
    ecs::Engine engine;
    std::vector<std::shared_ptr<Counting>> systems;
    std::vector<std::shared_ptr<ecs::Entity>> entities;
    std::array<Factory, KINDS> make = factories(std::make_integer_sequence<int, KINDS>{});
    std::array<ecs::ComponentKey, KINDS> key = keys(std::make_integer_sequence<int, KINDS>{});

    // One seed drives systems and entities in a fixed order, so every Level is identical and all
    // three benchmarks see the same layout.
    Level() {
        std::mt19937 rng(42);
        std::vector<std::shared_ptr<ecs::System>> all;
        for (int i = 0; i < SYSTEMS; ++i) {
            ecs::ComponentClasses needs;
            // i % 4 cycles the number of needed classes through 1, 2, 3, 4: system 0 needs one,
            // system 3 four, system 4 one again.
            for (const int kind : distinctKinds(rng, 1 + i % 4)) {
                needs.push_back(key[static_cast<std::size_t>(kind)]);
            }
            systems.push_back(std::make_shared<Counting>(needs));
            all.push_back(systems.back());
        }
        engine.addSystems(all);
        std::uniform_int_distribution<int> count(5, 10);
        for (int i = 0; i < ENTITIES; ++i) {
            auto e = std::make_shared<ecs::Entity>();
            std::vector<std::shared_ptr<ecs::Component>> cmps;
            for (const int kind : distinctKinds(rng, count(rng))) {
                cmps.push_back(make[static_cast<std::size_t>(kind)]());
            }
            e->add(cmps);
            entities.push_back(e);
        }
        engine.addEntities(entities);
    }

    // Total members over all systems; used for the visits counter and, before and after an add, to
    // measure membership changes.
    std::size_t visitsPerFrame() const {
        std::size_t n = 0;
        for (const auto& s : systems) {
            n += s->ent_map().size();
        }
        return n;
    }
};

void OneFrameOfUpdatePasses(benchmark::State& state) {
    Level level;
    // Each system's members are snapshotted once, so the baseline visits the same entities with
    // the same body but none of the engine's bookkeeping.
    std::vector<std::vector<ecs::Entity*>> plain;
    for (const auto& s : level.systems) {
        const auto members = s->ent_map().entities();
        plain.emplace_back(members.begin(), members.end());
    }
    bench::compareWithBaseline(
        state, [&] { level.engine.update(DT); },
        [&] {
            for (std::size_t i = 0; i < plain.size(); ++i) {
                bench::walkPlain(*level.systems[i], plain[i], DT);
            }
        });
    state.counters["visits"] = static_cast<double>(level.visitsPerFrame());
}
BENCHMARK(OneFrameOfUpdatePasses)->UseManualTime()->Unit(benchmark::kMicrosecond);

void AddThenRemoveOnHundredEntities(benchmark::State& state) {
    Level level;
    // Each changed entity gets a component of a class it lacks, so that adding
    // and removing it changes memberships and leaves the level as it was.
    std::mt19937 rng(7);
    std::vector<std::pair<std::shared_ptr<ecs::Entity>, std::shared_ptr<ecs::Component>>> changes;
    for (int i = 0; i < CHANGED; ++i) {
        const auto& e = level.entities[static_cast<std::size_t>(i * (ENTITIES / CHANGED))];
        // Tries all 20 kinds in random order and takes the first the entity lacks; an entity holds
        // at most 10, so one is found.
        for (const int kind : distinctKinds(rng, KINDS)) {
            if (!e->has(level.key[static_cast<std::size_t>(kind)])) {
                changes.emplace_back(e, level.make[static_cast<std::size_t>(kind)]());
                break;
            }
        }
    }
    std::vector<ecs::Entity*> plain;
    for (const auto& [e, c] : changes) {
        plain.push_back(e.get());
    }
    // The baseline reuses the first system's body: 2 * SYSTEMS walks over the 100 changed entities
    // give 6,000 visits, one per system per re-proposal.
    Counting& body = *level.systems.front();
    bench::compareWithBaseline(
        state,
        [&] {
            for (const auto& [e, c] : changes) {
                e->add({c});
                e->remove({c});
            }
        },
        [&] {
            for (int visit = 0; visit < 2 * SYSTEMS; ++visit) {
                bench::walkPlain(body, plain, DT);
            }
        });
    state.counters["reproposals"] = static_cast<double>(2 * changes.size());
    // Measured after timing: the net rise in members after each add, with the remove undoing it
    // before the next entity, doubled to count the matching losses.
    std::size_t changed = 0;
    for (const auto& [e, c] : changes) {
        const std::size_t before = level.visitsPerFrame();
        e->add({c});
        changed += level.visitsPerFrame() - before;
        e->remove({c});
    }
    state.counters["membership_changes"] = static_cast<double>(2 * changed);
}
BENCHMARK(AddThenRemoveOnHundredEntities)->UseManualTime()->Unit(benchmark::kMicrosecond);

void QueryOfTwoClasses(benchmark::State& state) {
    Level level;
    // Classes 0 and 1 form the query; the baseline tests the same two with has() on every entity.
    const ecs::ComponentClasses wanted = {level.key[0], level.key[1]};
    std::vector<ecs::Entity*> plain;
    for (const auto& e : level.entities) {
        plain.push_back(e.get());
    }
    std::vector<std::shared_ptr<ecs::Entity>> found;
    bench::compareWithBaseline(
        state,
        [&] {
            auto result = level.engine.query(wanted);
            benchmark::DoNotOptimize(result.data());
        },
        [&] {
            // Cleared each run so found holds only this pass's matches, built as shared pointers
            // from the raw entity pointers.
            found.clear();
            for (ecs::Entity* e : plain) {
                if (e->has(wanted[0]) && e->has(wanted[1])) {
                    found.push_back(e->shared_from_this());
                }
            }
            benchmark::DoNotOptimize(found.data());
        });
}
BENCHMARK(QueryOfTwoClasses)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
