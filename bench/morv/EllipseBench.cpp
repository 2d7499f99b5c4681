// Solid ellipses drawn into a 256 x 240 frame buffer against a plain loop
// that writes the same rows of pixels: each visible row's run, found once
// from the engine's picture, set at once. The ratio shows what finding the
// rows costs; it should not grow with the radius, nor with how far off the
// screen the centre lies.

#include "bench/support/PlainDrawing.h"
#include "morv/FrameBuffer.h"
#include "morv/Paint.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t W = 256;
constexpr int32_t H = 240;
constexpr int32_t COLOR = 6;

// A row's run of pixels in one colour.
struct Run {
    int32_t row;
    int32_t first;
    int32_t length;
    uint8_t color;
};

// The runs of the pixels that are not 0, row by row.
std::vector<Run> runsOf(const morv::Bitmap& b) {
    std::vector<Run> runs;
    for (int32_t y = 0; y < b.height(); ++y) {
        for (int32_t x = 0; x < b.width();) {
            const auto color = static_cast<uint8_t>(b.get(x, y));
            int32_t end = x + 1;
            while (end < b.width() && b.get(end, y) == color) {
                ++end;
            }
            if (color != 0) {
                runs.push_back({y, x, end - x, color});
            }
            x = end;
        }
    }
    return runs;
}

void writeRuns(const std::vector<Run>& runs, std::vector<uint8_t>& plain) {
    for (const Run& r : runs) {
        bench::fillRow(&plain[static_cast<size_t>(r.row * W + r.first)], r.color, r.length);
    }
}

// A circle of the benchmark's radius, centred on the screen or with its
// centre that far off to the left, so that its right edge crosses it.
void circle(benchmark::State& state, bool centred) {
    const auto radius = static_cast<int32_t>(state.range(0));
    const int32_t cx = centred ? W / 2 : W - 28 - radius;
    const int32_t cy = H / 2;
    morv::FrameBuffer fb(W, H);
    auto engine = [&] {
        morv::Paint::ellipsei(fb, cx, cy, radius, radius, COLOR);
        benchmark::DoNotOptimize(fb.data().data());
    };
    engine();
    const std::vector<Run> runs = runsOf(fb);
    std::vector<uint8_t> plain(W * H);
    bench::compareSamePixels(state, fb.data(), plain, engine, [&] {
        writeRuns(runs, plain);
        benchmark::DoNotOptimize(plain.data());
    });
    state.counters["rows"] = static_cast<double>(runs.size());
}
void CircleCentred(benchmark::State& state) {
    circle(state, true);
}
void CircleCentreOffScreen(benchmark::State& state) {
    circle(state, false);
}
BENCHMARK(CircleCentred)->Arg(1000)->Arg(1000000)->Arg(1000000000)->UseManualTime();
BENCHMARK(CircleCentreOffScreen)->Arg(1000)->Arg(1000000)->Arg(1000000000)->UseManualTime();

// 1,000 particles: circles of radius 1 to 6 in eight colours all over the
// screen, some partly outside, as the game draws them.
void ThousandParticles(benchmark::State& state) {
    struct Particle {
        int32_t x, y, r;
        uint8_t color;
    };
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> px(-4, W + 4), py(-4, H + 4), radius(1, 6), color(1, 8);
    std::vector<Particle> particles(1000);
    std::vector<std::vector<Run>> runs;
    for (Particle& p : particles) {
        p = {px(random), py(random), radius(random), static_cast<uint8_t>(color(random))};
        morv::FrameBuffer alone(W, H);
        morv::Paint::ellipsei(alone, p.x, p.y, p.r, p.r, p.color);
        runs.push_back(runsOf(alone));
    }
    morv::FrameBuffer fb(W, H);
    std::vector<uint8_t> plain(W * H);
    bench::compareSamePixels(
        state, fb.data(), plain,
        [&] {
            for (const Particle& p : particles) {
                morv::Paint::ellipsei(fb, p.x, p.y, p.r, p.r, p.color);
            }
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            for (const std::vector<Run>& r : runs) {
                writeRuns(r, plain);
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(ThousandParticles)->UseManualTime();

} // namespace
