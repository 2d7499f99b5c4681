// The busiest frame of the real game: the map "battle" with six earlier
// attempts replaying (flyers that climbed to the rows of archers, firing all
// the way) and the player's flyer among them, so that the archers shoot at
// all seven, the knights come out and the shots, arrows, explosions and their
// particles fill the screen. A frame is what the BIOS runs: the console's
// update (the level's thirty systems) and render (the level's picture and the
// platform CRT's scan into the window's bitmap).
//
// The six attempts are recorded first by steering each flyer through the
// stage's keys, as a player would. Then the measured level is built anew and
// run for WINDOW frames, again and again, from the same seed, so that the
// n-th frame of every pass is the same frame. Counters: the busiest frame of
// the pass (the frame with the longest mean time) and the mean frame, each as
// a fraction of the 16.7 ms budget of 60 frames a second; the scan's own
// share of the busiest frame; and what the busiest frame held.

#include "bench/support/BattlePilot.h"
#include "bench/support/GameConsole.h"
#include "src/GameMain.h"
#include "src/ecs/Engine.h"
#include "src/entities/units/Flyer.h"
#include "src/shared/GameData.h"

#include "morv/CRT.h"
#include "morv/Rom.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FRAME_BUDGET = bench::GameConsole::FRAME;
constexpr std::uint64_t SEED = 21;
// Frames an attempt is recorded for, unless its flyer dies first.
constexpr int RECORD_FRAMES = 900;
// The measured frames of each pass from the level's start.
constexpr int WINDOW = 600;

using bench::Autopilot;
using bench::BATTLE_SPOTS;
using bench::Spot;

struct Battle {
    bench::GameConsole game{SEED};
    Autopilot pilot{game.backend};
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
    std::shared_ptr<GameMain::Attempts> attempts = std::make_shared<GameMain::Attempts>();
    std::shared_ptr<GameMain> level;

    Battle() {
        for (std::size_t g = 0; g + 1 < BATTLE_SPOTS.size(); ++g) {
            start();
            for (int f = 0; f < RECORD_FRAMES && !level->show_dead; ++f) {
                step(BATTLE_SPOTS[g]);
            }
            if (!level->show_dead) {
                level->rec_player();
            }
        }
    }

    // A new level on "battle" with a flyer and every attempt so far, current.
    // Once the six are recorded, each pass gets a copy of them, so that a
    // pass whose flyer dies does not add a seventh to the next.
    void start() {
        pilot.releaseAll();
        bench::GameConsole::seedRandom(SEED);
        const bool recorded = attempts->size() + 1 >= BATTLE_SPOTS.size();
        level = std::make_shared<GameMain>(
            game.console(), "battle", data, std::make_shared<entities::units::Flyer>(),
            recorded ? std::make_shared<GameMain::Attempts>(*attempts) : attempts);
        game.console().setState(level);
        pilot.fire(true);
    }

    // One frame after the keys that lead to the spot.
    void step(const Spot& spot) {
        pilot.steer(*level, spot);
        game.frame();
    }
};

void BattleBusiestFrame(benchmark::State& state) {
    Battle battle;
    std::vector<double> total(WINDOW, 0);
    std::vector<int> passes(WINDOW, 0);
    std::vector<std::size_t> entities(WINDOW, 0);
    int frame = WINDOW;
    for (auto _ : state) {
        if (frame == WINDOW) {
            battle.start();
            frame = 0;
        }
        battle.pilot.steer(*battle.level, BATTLE_SPOTS.back());
        const auto t0 = Clock::now();
        battle.game.frame();
        const auto t1 = Clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        total[frame] += seconds;
        ++passes[frame];
        entities[frame] = battle.level->ecs_engine->ent_cnt();
        ++frame;
    }
    double busiest = 0;
    int busiestFrame = 0;
    double sum = 0;
    int counted = 0;
    for (int f = 0; f < WINDOW; ++f) {
        if (passes[f] == 0) {
            continue;
        }
        const double mean = total[f] / passes[f];
        sum += mean;
        ++counted;
        if (mean > busiest) {
            busiest = mean;
            busiestFrame = f;
        }
    }
    // The scan alone, on the picture the last frame left.
    morv::MORV& console = battle.game.console();
    const auto s0 = Clock::now();
    constexpr int SCANS = 200;
    for (int i = 0; i < SCANS; ++i) {
        console.crt->raster(console.state()->frameBuffer, console.rom->palette);
    }
    const double scan = std::chrono::duration<double>(Clock::now() - s0).count() / SCANS;
    state.counters["busiest_budget"] = busiest / FRAME_BUDGET;
    state.counters["mean_budget"] = counted > 0 ? sum / counted / FRAME_BUDGET : 0;
    state.counters["busiest_frame"] = busiestFrame;
    state.counters["busiest_entities"] = static_cast<double>(entities[busiestFrame]);
    state.counters["scan_share"] = busiest > 0 ? scan / busiest : 0;
    state.counters["ghosts"] = static_cast<double>(battle.attempts->size());
}
BENCHMARK(BattleBusiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
