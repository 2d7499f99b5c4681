// Building a level as the menu and the shop build one (GameMain: the map read
// from the cartridge's data block, its tile layers and entities, the player's
// unit at a spawn point, the thirty systems registered) against the JSON
// library parsing the same data block alone. Counters: the ratio to the
// parse, and map_read_ratio, the map reader's share (LevelMap::read alone
// against the parse). The level is freed outside the timed part.

#include "bench/support/GameConsole.h"
#include "src/GameMain.h"
#include "src/entities/units/Dasher.h"
#include "src/shared/GameData.h"
#include "src/tiled/LevelMap.h"

#include "morv/Rom.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void LevelBuild(benchmark::State& state, const std::string& map) {
    bench::GameConsole game;
    morv::MORV& console = game.console();
    const morv::tools::Bytes& block = *console.rom->data->at(map + ".tmj");
    auto data = std::make_shared<GameData>();
    double build = 0;
    double read = 0;
    double parse = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto level = std::make_shared<GameMain>(console, map, data,
                                                std::make_shared<entities::units::Dasher>());
        benchmark::DoNotOptimize(level.get());
        const auto t1 = Clock::now();
        level.reset();
        const auto t2 = Clock::now();
        LevelMap read_only = LevelMap::read(*console.rom, map);
        benchmark::DoNotOptimize(read_only.tilemaps.data());
        const auto t3 = Clock::now();
        nlohmann::json json = nlohmann::json::parse(block.begin(), block.end());
        benchmark::DoNotOptimize(json.size());
        const auto t4 = Clock::now();
        build += seconds(t0, t1);
        read += seconds(t2, t3);
        parse += seconds(t3, t4);
        state.SetIterationTime(seconds(t0, t1));
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["parse_us"] = benchmark::Counter(n > 0 ? parse * 1e6 / n : 0);
    state.counters["ratio"] = benchmark::Counter(parse > 0 ? build / parse : 0);
    state.counters["map_read_ratio"] = benchmark::Counter(parse > 0 ? read / parse : 0);
    state.counters["json_bytes"] = static_cast<double>(block.size());
}
BENCHMARK_CAPTURE(LevelBuild, intro, std::string("intro"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelBuild, battle, std::string("battle"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
