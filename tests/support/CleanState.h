#pragma once

// CleanState: the process-wide state a fresh process starts with, put back at
// the start of a test, so that the tests of one binary run in any order and a
// seeded run repeats exactly. What it covers:
//   - random numbers: morv::RNG::rnd and kit::Random back to their default
//     generators; with a seed both are started from it (RNG::seed,
//     Random::seed), else they stay random;
//   - entity IDs: the next entity is ID 1 again (Entity::reset_next_id); an
//     entity left over from an earlier test makes this fail, naming the count;
//   - kit: no command-line arguments, and morv's and kit's trace lines go to
//     standard output again; no backend and no application may be left over
//     (each test makes its own, and they cannot be taken from their owner, so
//     they are checked, not replaced).
// Not reset: the component key registry. Keys are interned once per process
// and kept by their classes; the order in which classes were first used gives
// their indices, which decide only which keys the 64-bit membership masks
// cover and the order of an entity's add_listeners(), which nothing walks.
// MORVConfig::morvConfig is rebuilt by MORVConfig::init, which the process
// entry calls first of all.
//
// A fixture gets it with one line, then TEST_F as usual:
//     class LevelScenario : public test::CleanState {};
//     class ReplayScenario : public test::SeededState<42> {};
// The reset runs in the fixture's constructor, before the fixture's own
// members (entities, a headless backend) are made; when the fixture goes, the
// random sources, the arguments and the trace sinks are put back once more.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace test {

// Everything above; raises when an entity, a backend or an application of an
// earlier test still exists.
void resetProcessState(std::optional<std::uint64_t> seed = std::nullopt);

class CleanState : public ::testing::Test {
protected:
    explicit CleanState(std::optional<std::uint64_t> seed = std::nullopt);
    ~CleanState() override;
};

template <std::uint64_t Seed>
class SeededState : public CleanState {
protected:
    SeededState() : CleanState(Seed) {}
};

} // namespace test
