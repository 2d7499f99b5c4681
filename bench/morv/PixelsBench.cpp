// Drawing into a 256 x 240 frame buffer against plain loops over the same
// bytes. Into a frame buffer the engine writes rows (or single pixels, for
// lines) directly; the ratios show what the rules around that cost.

#include "bench/support/Baseline.h"
#include "morv/FrameBuffer.h"
#include "morv/Paint.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int32_t W = 256;
constexpr int32_t H = 240;

void FullScreenFill(benchmark::State& state) {
    morv::FrameBuffer fb(W, H);
    std::vector<uint8_t> plain(W * H);
    int32_t color = 1;
    bench::compareWithBaseline(
        state,
        [&] {
            fb.fill(color);
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            std::memset(plain.data(), color, plain.size());
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(FullScreenFill)->UseManualTime();

void FullScreenRectWithFill(benchmark::State& state) {
    morv::FrameBuffer fb(W, H);
    std::vector<uint8_t> plain(W * H);
    bench::compareWithBaseline(
        state,
        [&] {
            morv::Paint::recti(fb, 0, 0, W, H, 2, 3);
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            for (int32_t y = 0; y < H; ++y) {
                for (int32_t x = 0; x < W; ++x) {
                    const bool edge = y == 0 || y == H - 1 || x == 0 || x == W - 1;
                    plain[static_cast<size_t>(y * W + x)] = edge ? 2 : 3;
                }
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(FullScreenRectWithFill)->UseManualTime();

// 1,000 filled rectangles of up to 12 x 12, some partly outside the screen;
// the baseline clips each and writes its border and inside.
void ThousandSmallFilledRects(benchmark::State& state) {
    struct Rect {
        int32_t x, y, w, h;
    };
    std::mt19937 random(9);
    std::uniform_int_distribution<int32_t> px(-8, W), py(-8, H), side(1, 12);
    std::vector<Rect> rects(1000);
    for (Rect& r : rects) {
        r = {px(random), py(random), side(random), side(random)};
    }
    morv::FrameBuffer fb(W, H);
    std::vector<uint8_t> plain(W * H);
    auto engine = [&] {
        for (const Rect& r : rects) {
            morv::Paint::recti(fb, r.x, r.y, r.w, r.h, 4, 9);
        }
        benchmark::DoNotOptimize(fb.data().data());
    };
    auto baseline = [&] {
        for (const Rect& r : rects) {
            const int32_t top = std::max(r.y, 0), bottom = std::min(r.y + r.h, H);
            const int32_t left = std::max(r.x, 0), right = std::min(r.x + r.w, W);
            for (int32_t y = top; y < bottom; ++y) {
                uint8_t* row = &plain[static_cast<size_t>(y * W)];
                const bool edgeRow = y == r.y || y == r.y + r.h - 1;
                for (int32_t x = left; x < right; ++x) {
                    row[x] = edgeRow || x == r.x || x == r.x + r.w - 1 ? 4 : 9;
                }
            }
        }
        benchmark::DoNotOptimize(plain.data());
    };
    engine();
    baseline();
    if (!std::equal(plain.begin(), plain.end(), fb.data().begin(), fb.data().end())) {
        state.SkipWithError("the baseline draws other pixels than the engine");
        return;
    }
    bench::compareWithBaseline(state, engine, baseline);
}
BENCHMARK(ThousandSmallFilledRects)->UseManualTime();

// A 16 x 16 sprite's bytes, a quarter of them transparent, rastered 16 times
// per iteration at different places.
void SpriteSizedRaster(benchmark::State& state) {
    constexpr int32_t S = 16;
    std::vector<uint8_t> sprite(S * S);
    for (size_t i = 0; i < sprite.size(); ++i) {
        sprite[i] = i % 4 == 0 ? 0 : static_cast<uint8_t>(1 + i % 7);
    }
    morv::FrameBuffer fb(W, H);
    std::vector<uint8_t> plain(W * H);
    bench::compareWithBaseline(
        state,
        [&] {
            for (int32_t k = 0; k < 16; ++k) {
                fb.raster(k * 13, k * 11, sprite, 0, S);
            }
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            for (int32_t k = 0; k < 16; ++k) {
                for (int32_t y = 0; y < S; ++y) {
                    for (int32_t x = 0; x < S; ++x) {
                        const uint8_t v = sprite[static_cast<size_t>(y * S + x)];
                        if (v != 0) {
                            plain[static_cast<size_t>((k * 11 + y) * W + k * 13 + x)] = v;
                        }
                    }
                }
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(SpriteSizedRaster)->UseManualTime();

// 1,000 lines of up to 8 pixels each way on a scrolled frame buffer; the
// baseline writes the very pixels the lines plot, from a list.
void ThousandShortLines(benchmark::State& state) {
    struct Line {
        int32_t x0, y0, x1, y1;
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> px(0, W - 1), py(0, H - 1), d(-8, 8);
    std::vector<Line> lines(1000);
    for (Line& l : lines) {
        l.x0 = px(random);
        l.y0 = py(random);
        l.x1 = l.x0 + d(random);
        l.y1 = l.y0 + d(random);
    }
    morv::FrameBuffer fb(W, H);
    fb.scrollX = 3;
    fb.scrollY = -2;

    // The pixels the lines land on, found by drawing once into a recorder.
    struct Recorder : morv::Bitmap {
        std::vector<uint32_t> indices;
        int32_t scrollX = 0, scrollY = 0;
        using Bitmap::Bitmap;
        morv::Bitmap& seti(int32_t x, int32_t y, int32_t, bool) override {
            x += scrollX;
            y += scrollY;
            if (isInBounds(x, y)) {
                indices.push_back(static_cast<uint32_t>(y * width() + x));
            }
            return *this;
        }
    } recorder(W, H);
    recorder.scrollX = fb.scrollX;
    recorder.scrollY = fb.scrollY;
    for (const Line& l : lines) {
        morv::Paint::linei(recorder, l.x0, l.y0, l.x1, l.y1, 5);
    }
    std::vector<uint8_t> plain(W * H);
    state.counters["pixels"] = static_cast<double>(recorder.indices.size());

    bench::compareWithBaseline(
        state,
        [&] {
            for (const Line& l : lines) {
                morv::Paint::linei(fb, l.x0, l.y0, l.x1, l.y1, 5);
            }
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            for (uint32_t i : recorder.indices) {
                plain[i] = 5;
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(ThousandShortLines)->UseManualTime();

} // namespace
