// The largest frame of a whole attempt on "battle" as the recorded attempts
// pile up: 6, 20, 50 and 100 earlier attempts replaying (flyers steered to
// the rows of archers, firing all the way, recorded as a player would record
// them, each in a level with all the attempts before it), the player's flyer
// among them. A pass is one attempt from the level's first frame: PLAY_FRAMES
// frames of play, the flyer struck down, the two seconds to the hand-over to
// the shop (which builds the shop's background level in that frame), the
// iris into the shop, and a few frames of the shop. A frame is what the BIOS
// runs: the console's update and render with the scan into the window.
//
// Each size records its attempts first; a pass then replays them all. Every
// pass starts from the same seed, so the n-th frame of every pass is the same
// frame; each frame's time is the median over the passes. The first pass
// after the recording is not measured: it warms what the process keeps once
// read (the map, the caches).
//
// The figure, largest_budget, is the largest frame of the run as a fraction
// of the 16.7 ms budget. The counters also give the level's first frame, the
// hand-over's frame, the busiest and the mean frame of play (the figures of
// the older busiest-frame benchmark), the level's construction (in the real
// game part of the frame that hires the unit), the letting go of the shop and
// its background level (part of the iris's last frame into the next level),
// and `unlike_passes`: the frames whose entity count differs between the
// measured passes, which would show a replay that depends on what ran before.

#include "bench/support/BattleRecording.h"
#include "bench/support/GameConsole.h"
#include "src/GameMain.h"
#include "src/Shop.h"
#include "src/ecs/Engine.h"

#include "morv/State.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FRAME_BUDGET = bench::GameConsole::FRAME;
// Frames of play before the player's flyer is struck down.
constexpr int PLAY_FRAMES = 600;
// Frames of the shop once the iris has opened on it.
constexpr int SHOP_FRAMES = 10;
// Past the hand-over (120 frames) and the iris (90): a pass that has not
// reached the shop by then is broken.
constexpr int MOST_FRAMES = PLAY_FRAMES + 400;
constexpr int PASSES = 5;

// One pass's frames: their times, and what each held.
struct Pass {
    double build = 0;
    // Letting go of the shop and its background level, as the iris into the
    // next level does in its last frame.
    double teardown = 0;
    std::vector<double> seconds;
    std::vector<std::size_t> entities;
    // The frame in which the level handed over to the iris into the shop.
    int handOver = -1;
};

class Battle {
public:
    explicit Battle(std::size_t attempts) : recording_(attempts) {}

    // One attempt with every recorded attempt replaying.
    Pass run() {
        Pass pass;
        pass.build = recording_.start();
        bench::GameConsole& game = recording_.game();
        int shopFrames = 0;
        for (int f = 0; f < MOST_FRAMES && shopFrames < SHOP_FRAMES; ++f) {
            if (f == PLAY_FRAMES) {
                recording_.strikeDown();
            }
            const std::shared_ptr<GameMain> level = recording_.level();
            recording_.steer();
            const auto s0 = Clock::now();
            game.frame();
            const auto s1 = Clock::now();
            pass.seconds.push_back(std::chrono::duration<double>(s1 - s0).count());
            pass.entities.push_back(level->ecs_engine->ent_cnt());
            const morv::State* now = game.console().state().get();
            if (pass.handOver < 0 && now != level.get()) {
                pass.handOver = f;
            }
            if (dynamic_cast<const Shop*>(now) != nullptr) {
                ++shopFrames;
            }
        }
        recording_.reset();
        const auto t0 = Clock::now();
        game.console().setState(std::make_shared<morv::State>(game.console()));
        pass.teardown = std::chrono::duration<double>(Clock::now() - t0).count();
        return pass;
    }

private:
    bench::BattleRecording recording_;
};

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BattleAttempts(benchmark::State& state) {
    Battle battle(static_cast<std::size_t>(state.range(0)));
    // Unmeasured: the warm-up.
    battle.run();
    std::vector<Pass> passes;
    for (auto _ : state) {
        passes.push_back(battle.run());
        double total = 0;
        for (const double s : passes.back().seconds) {
            total += s;
        }
        state.SetIterationTime(total);
    }
    const Pass& first = passes.front();
    const std::size_t frames = first.seconds.size();
    int unlike = 0;
    bool alike = true;
    for (const Pass& pass : passes) {
        alike = alike && pass.seconds.size() == frames && pass.handOver == first.handOver;
    }
    if (!alike || first.handOver < 0) {
        state.SkipWithError("the passes did not run alike to the shop");
        return;
    }
    std::vector<double> frame(frames);
    std::vector<double> column;
    for (std::size_t f = 0; f < frames; ++f) {
        column.clear();
        bool same = true;
        for (const Pass& pass : passes) {
            column.push_back(pass.seconds[f]);
            same = same && pass.entities[f] == first.entities[f];
        }
        frame[f] = median(column);
        unlike += same ? 0 : 1;
    }
    std::vector<double> builds;
    std::vector<double> teardowns;
    for (const Pass& pass : passes) {
        builds.push_back(pass.build);
        teardowns.push_back(pass.teardown);
    }
    const auto largest = std::max_element(frame.begin(), frame.end());
    const auto play = frame.begin() + 1;
    const auto playEnd = frame.begin() + PLAY_FRAMES;
    double playSum = 0;
    for (auto f = play; f != playEnd; ++f) {
        playSum += *f;
    }
    state.counters["largest_budget"] = *largest / FRAME_BUDGET;
    state.counters["largest_frame"] = static_cast<double>(largest - frame.begin());
    state.counters["first_budget"] = frame[0] / FRAME_BUDGET;
    state.counters["handover_budget"] =
        frame[static_cast<std::size_t>(first.handOver)] / FRAME_BUDGET;
    state.counters["handover_frame"] = first.handOver;
    state.counters["play_busiest_budget"] = *std::max_element(play, playEnd) / FRAME_BUDGET;
    state.counters["play_mean_budget"] =
        playSum / static_cast<double>(playEnd - play) / FRAME_BUDGET;
    state.counters["build_budget"] = median(builds) / FRAME_BUDGET;
    state.counters["teardown_budget"] = median(teardowns) / FRAME_BUDGET;
    state.counters["entities"] = static_cast<double>(
        *std::max_element(first.entities.begin(), first.entities.begin() + PLAY_FRAMES));
    state.counters["unlike_passes"] = unlike;
}
BENCHMARK(BattleAttempts)
    ->Arg(6)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(PASSES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
