// One frame of a level at its busiest (BusyLevel.h): the thirty systems'
// update and render into a 256 x 240 frame buffer, as the level state runs
// them. The baseline is the same frame in plain loops over plain arrays
// (PlainLevel.h), checked to draw the very frame the level draws. Counters:
// the ratio to it, and the frame as a fraction of the 16.7 ms budget of 60
// frames a second.

#include "bench/ecs/systems/BusyLevel.h"
#include "bench/ecs/systems/PlainLevel.h"
#include "bench/support/Baseline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using bench::level::BusyLevel;

void OneFrameOfABusyLevel(benchmark::State& state) {
    BusyLevel level;
    // Both from the same state and the same random draws draw the same frames,
    // over a second of arrows spawned, flying, trailing and ending.
    bench::level::PlainLevel plain(level);
    std::vector<uint8_t> screen(std::size_t{bench::level::WIDTH} * bench::level::HEIGHT);
    for (int f = 0; f < 60; ++f) {
        const std::mt19937_64 draws = *level.draws;
        level.frame(level.fb);
        *level.draws = draws;
        plain.frame(screen);
        if (!std::equal(screen.begin(), screen.end(), level.fb.data().begin(),
                        level.fb.data().end()) ||
            plain.arrows() != level.arrows() ||
            plain.particles() != level.particles->particles.size()) {
            state.SkipWithError("the plain level draws another frame than the level");
            return;
        }
    }
    bench::compareWithBaseline(
        state, [&] { level.frame(level.fb); },
        [&] {
            plain.frame(screen);
            benchmark::DoNotOptimize(screen.data());
        });
    const double ratio = state.counters["ratio"].value;
    const double baselineSeconds = state.counters["baseline_ns"].value * 1e-9;
    state.counters["budget"] =
        benchmark::Counter(ratio * baselineSeconds / bench::level::FRAME_BUDGET);
    state.counters["particles"] = static_cast<double>(level.particles->particles.size());
    state.counters["arrows"] = static_cast<double>(level.arrows());
    state.counters["entities"] = static_cast<double>(level.engine.ent_cnt());
}
BENCHMARK(OneFrameOfABusyLevel)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
