// Drawing into a 256 x 240 frame buffer against plain loops that write the
// same pixels as fast as they can: rows set at once, a select the compiler
// vectorises for rastered bytes, a bare walk for lines; each checked to draw
// the engine's pixels. Into a frame buffer the engine writes rows (or single
// pixels, for lines) directly; the ratios show what the rules around that
// cost.

#include "bench/support/PlainDrawing.h"
#include "morv/FrameBuffer.h"
#include "morv/Paint.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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
    bench::compareSamePixels(
        state, fb.data(), plain,
        [&] {
            morv::Paint::recti(fb, 0, 0, W, H, 2, 3);
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            std::memset(plain.data(), 2, W);
            for (int32_t y = 1; y < H - 1; ++y) {
                uint8_t* row = &plain[static_cast<size_t>(y * W)];
                row[0] = 2;
                std::memset(row + 1, 3, W - 2);
                row[W - 1] = 2;
            }
            std::memset(&plain[static_cast<size_t>((H - 1) * W)], 2, W);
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
            if (left >= right) {
                continue;
            }
            for (int32_t y = top; y < bottom; ++y) {
                uint8_t* row = &plain[static_cast<size_t>(y * W)];
                const bool edgeRow = y == r.y || y == r.y + r.h - 1;
                bench::fillRow(row + left, edgeRow ? 4 : 9, right - left);
                if (r.x == left) {
                    row[left] = 4;
                }
                if (r.x + r.w == right) {
                    row[right - 1] = 4;
                }
            }
        }
        benchmark::DoNotOptimize(plain.data());
    };
    bench::compareSamePixels(state, fb.data(), plain, engine, baseline);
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
    bench::compareSamePixels(
        state, fb.data(), plain,
        [&] {
            for (int32_t k = 0; k < 16; ++k) {
                fb.raster(k * 13, k * 11, sprite, 0, S);
            }
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            for (int32_t k = 0; k < 16; ++k) {
                for (int32_t y = 0; y < S; ++y) {
                    uint8_t* out = &plain[static_cast<size_t>((k * 11 + y) * W + k * 13)];
                    const uint8_t* in = &sprite[static_cast<size_t>(y * S)];
                    for (int32_t x = 0; x < S; ++x) {
                        out[x] = in[x] != 0 ? in[x] : out[x];
                    }
                }
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(SpriteSizedRaster)->UseManualTime();

// 1,000 lines of up to 8 pixels each way on a scrolled frame buffer; the
// baseline walks each line as the engine's walk does (a slope accumulated
// along the major axis, the end pixel left out) and writes where it lands.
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
    constexpr int32_t SCROLL_X = 3, SCROLL_Y = -2;
    fb.scrollX = SCROLL_X;
    fb.scrollY = SCROLL_Y;
    std::vector<uint8_t> plain(W * H);
    bench::compareSamePixels(
        state, fb.data(), plain,
        [&] {
            for (const Line& l : lines) {
                morv::Paint::linei(fb, l.x0, l.y0, l.x1, l.y1, 5);
            }
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            for (const Line& l : lines) {
                const int32_t dx = std::abs(l.x1 - l.x0), dy = std::abs(l.y1 - l.y0);
                const int32_t sx = l.x1 > l.x0 ? 1 : -1, sy = l.y1 > l.y0 ? 1 : -1;
                const bool alongX = dx > dy;
                const int32_t steps = std::max(dx, dy);
                const double slope = alongX ? static_cast<double>(dy) / dx
                                            : static_cast<double>(dx) / std::max(dy, 1);
                int32_t x = l.x0 + SCROLL_X, y = l.y0 + SCROLL_Y;
                double a = 0;
                for (int32_t n = 0; n < steps; ++n) {
                    if (x >= 0 && x < W && y >= 0 && y < H) {
                        plain[static_cast<size_t>(y * W + x)] = 5;
                    }
                    const double next = a + slope;
                    const bool carry = next > 0.5;
                    x += alongX ? sx : (carry ? sx : 0);
                    y += alongX ? (carry ? sy : 0) : sy;
                    a = carry ? next - 1 : next;
                }
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(ThousandShortLines)->UseManualTime();

} // namespace
