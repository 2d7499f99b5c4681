#pragma once

// compareWithBaseline: runs the engine's operation and a plain baseline doing
// the same work alternately in every iteration, each timed on its own. The
// benchmark's reported time is the engine's (register with UseManualTime());
// the counters give the baseline's time per iteration and the ratio
// engine / baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

template <class Engine, class Baseline>
void compareWithBaseline(benchmark::State& state, Engine&& engine, Baseline&& baseline) {
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        baseline();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double e = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += e;
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["baseline_ns"] = benchmark::Counter(n > 0 ? baselineSeconds * 1e9 / n : 0);
    state.counters["ratio"] =
        benchmark::Counter(baselineSeconds > 0 ? engineSeconds / baselineSeconds : 0);
}

} // namespace bench
