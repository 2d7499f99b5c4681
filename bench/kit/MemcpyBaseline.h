#pragma once

// The baseline the kit benchmarks compare against: nanoseconds for one memcpy
// of a number of bytes, measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace bench {

inline double memcpyNanoseconds(std::size_t bytes) {
    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes);
    constexpr int ROUNDS = 7;
    constexpr int COPIES = 2000;
    std::vector<double> rounds;
    for (int r = 0; r < ROUNDS; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < COPIES; ++i) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::nano> elapsed =
            std::chrono::steady_clock::now() - start;
        rounds.push_back(elapsed.count() / COPIES);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[ROUNDS / 2];
}

// Runs the benchmark's loop body and reports its time per iteration as a
// multiple of the memcpy of bytes ("x_memcpy").
template <class Body>
void againstMemcpy(benchmark::State& state, std::size_t bytes, Body&& body) {
    const double baseline = memcpyNanoseconds(bytes);
    std::int64_t iterations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
        ++iterations;
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    state.counters["memcpy_ns"] = baseline;
    state.counters["x_memcpy"] = iterations > 0 ? elapsed.count() / iterations / baseline : 0.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * iterations);
}

} // namespace bench
