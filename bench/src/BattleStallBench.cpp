// The frame after a stall on "battle" (a loaded machine, a dragged window, a
// suspended one): one frame of 0.05, 0.25, 1 or 1e9 s with 6 or 100 recorded
// attempts replaying and the player's flyer firing, beside the frames at 60
// fps before it. A pass builds the level (BattleRecording), plays PLAY_FRAMES
// frames at 60 fps and then the stall's frame; every pass starts from the
// same seed, so each plays the same frames.
//
// Figures, as fractions of the 16.7 ms budget, each the minimum over the
// passes (on a shared core an interruption otherwise decides the busiest
// frame): `stall_<s>_budget`, the frame of a stall of s seconds;
// `fifteen_<s>_budget`, the 15 frames at 60 fps just before it, which play
// as much of the level as the stall's frame at most does (15 steps) and draw
// it 15 times; `busiest_budget` and `mean_budget`, the busiest and the mean
// frame at 60 fps.

#include "bench/support/BattleRecording.h"

#include "morv/State.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The budget of a frame: one at 60 fps.
constexpr double FRAME_BUDGET = bench::GameConsole::FRAME;
constexpr int PLAY_FRAMES = 180;
constexpr int PASSES = 5;

struct Stall {
    double seconds;
    const char* name;
};
constexpr std::array<Stall, 4> STALLS{{{0.05, "0.05"}, {0.25, "0.25"}, {1, "1"}, {1e9, "1e9"}}};

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BattleStall(benchmark::State& state) {
    bench::BattleRecording recording(static_cast<std::size_t>(state.range(0)));
    bench::GameConsole& game = recording.game();
    constexpr double NONE = std::numeric_limits<double>::infinity();
    std::array<double, STALLS.size()> stall{};
    std::array<double, STALLS.size()> fifteen{};
    stall.fill(NONE);
    fifteen.fill(NONE);
    double busiest = NONE;
    double mean = NONE;
    for (auto _ : state) {
        double total = 0;
        for (std::size_t s = 0; s < STALLS.size(); ++s) {
            for (int pass = 0; pass < PASSES; ++pass) {
                recording.start();
                std::vector<double> frames;
                for (int f = 0; f < PLAY_FRAMES; ++f) {
                    recording.steer();
                    const auto t0 = Clock::now();
                    game.frame();
                    frames.push_back(seconds(t0, Clock::now()));
                }
                recording.steer();
                const auto t0 = Clock::now();
                game.frame(STALLS[s].seconds);
                const double stalled = seconds(t0, Clock::now());
                recording.reset();
                game.console().setState(std::make_shared<morv::State>(game.console()));

                stall[s] = std::min(stall[s], stalled);
                fifteen[s] =
                    std::min(fifteen[s], std::accumulate(frames.end() - 15, frames.end(), 0.0));
                // The first frame also builds what the level keeps once read.
                busiest = std::min(busiest, *std::max_element(frames.begin() + 1, frames.end()));
                mean = std::min(mean, std::accumulate(frames.begin() + 1, frames.end(), 0.0) /
                                          static_cast<double>(frames.size() - 1));
                total += stalled + std::accumulate(frames.begin(), frames.end(), 0.0);
            }
        }
        state.SetIterationTime(total);
    }
    for (std::size_t s = 0; s < STALLS.size(); ++s) {
        const std::string name = STALLS[s].name;
        state.counters["stall_" + name + "_budget"] = stall[s] / FRAME_BUDGET;
        state.counters["fifteen_" + name + "_budget"] = fifteen[s] / FRAME_BUDGET;
    }
    state.counters["busiest_budget"] = busiest / FRAME_BUDGET;
    state.counters["mean_budget"] = mean / FRAME_BUDGET;
}
BENCHMARK(BattleStall)
    ->Arg(6)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
