// Tile maps, sprites and text drawn into a 256 x 240 frame buffer, each against
// a plain loop that produces the same pixels from the same bytes as fast as it
// can: each run of a tile's, sprite's or glyph's row blended over the target
// at once, already clipped. Into a frame buffer the engine writes whole rows;
// the ratios show what the rules around them (scroll, wrap, clipping,
// interrupts, looking up cells) cost.

#include "bench/support/PlainDrawing.h"
#include "morv/Font.h"
#include "morv/FrameBuffer.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/TilemapPicture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using bench::blendRow;
using bench::compareSamePixels;

constexpr int32_t W = 256;
constexpr int32_t H = 240;

// Palette indices with about one pixel in eight transparent.
std::vector<uint8_t> randomPixels(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> value(0, 28);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) {
        const int32_t v = value(random);
        b = static_cast<uint8_t>(v < 4 ? 0 : v);
    }
    return bytes;
}

// 32 x 30 cells of 8 x 8 from 29 tiles, scrolled by a fraction and shifted
// sideways line by line by the interrupt, as the splash does.
void TilemapFullScreen(benchmark::State& state) {
    constexpr int32_t T = 8, COLS = 32, LINES = 30;
    auto tileBytes = std::make_shared<morv::Tileset::Bytes>(randomPixels(29 * T * T, 1));
    auto tileset = std::make_shared<morv::Tileset>(T, T, tileBytes);
    morv::Tilemap map(tileset, COLS, LINES);
    std::mt19937 random(2);
    std::uniform_int_distribution<int32_t> tile(0, 28);
    std::vector<int32_t> cells(COLS * LINES);
    for (int32_t line = 0; line < LINES; ++line) {
        for (int32_t col = 0; col < COLS; ++col) {
            cells[static_cast<size_t>(line * COLS + col)] = tile(random);
            map.set(col, line, cells[static_cast<size_t>(line * COLS + col)]);
        }
    }
    map.scrollY = -2.5;
    map.rasterInrpt = [&map](int32_t row, int32_t) {
        map.scrollX = 3.5 + row % 4;
        return morv::InterruptResult::NONE;
    };
    morv::FrameBuffer fb(W, H);
    std::vector<uint8_t> plain(W * H);
    const std::vector<uint8_t>& pixels = *tileBytes;
    compareSamePixels(
        state, fb.data(), plain,
        [&] {
            map.render(fb);
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            constexpr int32_t pixelWidth = COLS * T, pixelHeight = LINES * T;
            for (int32_t y = 0; y < H; ++y) {
                // floor(y - 2.5) wrapped, and floor(x + 3.5 + y % 4).
                const int32_t sy = (y - 3 + pixelHeight) % pixelHeight;
                const int32_t* cellRow = &cells[static_cast<size_t>((sy / T) * COLS)];
                const uint8_t* tileRow = &pixels[static_cast<size_t>((sy % T) * T)];
                uint8_t* out = &plain[static_cast<size_t>(y * W)];
                int32_t sx = 3 + y % 4;
                for (int32_t x = 0; x < W;) {
                    const int32_t n = std::min(T - sx % T, W - x);
                    blendRow(out + x, tileRow + cellRow[sx / T] * T * T + sx % T, n);
                    x += n;
                    sx = (sx + n) % pixelWidth;
                }
            }
            benchmark::DoNotOptimize(plain.data());
        });
    state.counters["pixels"] = W * H;
}
BENCHMARK(TilemapFullScreen)->UseManualTime();

// A level's ground: a full 32 x 60 map of 8 x 8 tiles seen through a 256 x 240
// screen with the camera at 120.4, drawn from the layer's picture (as the
// level draws it) and cell by cell. The baseline copies rows of a picture of
// the map that a plain loop drew once.
void groundLayer(benchmark::State& state, bool fromPicture) {
    constexpr int32_t T = 8, COLS = 32, LINES = 60, PW = COLS * T, PH = LINES * T;
    constexpr double CAMERA = 120.4;
    auto tileBytes = std::make_shared<morv::Tileset::Bytes>(randomPixels(29 * T * T, 6));
    morv::Tilemap map(std::make_shared<morv::Tileset>(T, T, tileBytes), COLS, LINES);
    map.wrapX = map.wrapY = false;
    map.scrollY = CAMERA;
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> tile(0, 28);
    std::vector<uint8_t> picture(PW * PH);
    for (int32_t line = 0; line < LINES; ++line) {
        for (int32_t col = 0; col < COLS; ++col) {
            const int32_t t = tile(random);
            map.set(col, line, t);
            for (int32_t r = 0; r < T; ++r) {
                std::copy_n(&(*tileBytes)[static_cast<size_t>((t * T + r) * T)], T,
                            &picture[static_cast<size_t>((line * T + r) * PW + col * T)]);
            }
        }
    }
    morv::TilemapPicture layer;
    morv::FrameBuffer fb(W, H);
    std::vector<uint8_t> plain(W * H);
    compareSamePixels(
        state, fb.data(), plain,
        [&] {
            if (fromPicture) {
                layer.draw(fb, map);
            } else {
                morv::Tilemap::tilemap(fb, map);
            }
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            const auto top = static_cast<int32_t>(CAMERA);
            for (int32_t y = 0; y < H; ++y) {
                blendRow(&plain[static_cast<size_t>(y * W)],
                         &picture[static_cast<size_t>((y + top) * PW)], W);
            }
            benchmark::DoNotOptimize(plain.data());
        });
    if (fromPicture && !layer.copied()) {
        state.SkipWithError("the layer was not copied from its picture");
    }
    state.counters["pixels"] = W * H;
}
void GroundLayerFromPicture(benchmark::State& state) {
    groundLayer(state, true);
}
void GroundLayerCellByCell(benchmark::State& state) {
    groundLayer(state, false);
}
BENCHMARK(GroundLayerFromPicture)->UseManualTime();
BENCHMARK(GroundLayerCellByCell)->UseManualTime();

// 200 sprites of 12 x 10 centred on points all over the screen, some of them
// partly outside it.
void TwoHundredSprites(benchmark::State& state) {
    constexpr int32_t SW = 12, SH = 10, COUNT = 200;
    const morv::Sprite sprite("s", SW, SH, 0, 0, {{randomPixels(SW * SH, 3), 0}});
    struct Point {
        double x, y;
    };
    std::mt19937 random(4);
    std::uniform_real_distribution<double> px(-4, W + 4), py(-4, H + 4);
    std::vector<Point> points(COUNT);
    for (Point& p : points) {
        p = {px(random), py(random)};
    }
    morv::FrameBuffer fb(W, H);
    std::vector<uint8_t> plain(W * H);
    const std::vector<uint8_t>& pixels = sprite.frames()[0].data;
    compareSamePixels(
        state, fb.data(), plain,
        [&] {
            for (const Point& p : points) {
                morv::Sprite::sprite_pivot_xy(fb, sprite, p.x, p.y);
            }
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            for (const Point& p : points) {
                const auto left = static_cast<int32_t>(p.x - SW * 0.5);
                const auto top = static_cast<int32_t>(p.y - SH * 0.5);
                const int32_t i0 = std::max(0, -left), i1 = std::min(SW, W - left);
                const int32_t j0 = std::max(0, -top), j1 = std::min(SH, H - top);
                for (int32_t j = j0; j < j1; ++j) {
                    blendRow(&plain[static_cast<size_t>((top + j) * W + left + i0)],
                             &pixels[static_cast<size_t>(j * SW + i0)], i1 - i0);
                }
            }
            benchmark::DoNotOptimize(plain.data());
        });
    state.counters["pixels"] = COUNT * SW * SH;
}
BENCHMARK(TwoHundredSprites)->UseManualTime();

// One line of 40 characters of a grid font of 6 x 8 cells (96 glyphs on a
// 96 x 48 sheet), centred with draw_pivot.
void FortyCharacterLine(benchmark::State& state) {
    constexpr int32_t C = 6, CH = 8, SHEET_W = 96, SHEET_H = 48, LENGTH = 40;
    auto sheet = std::make_shared<morv::Sprite>(
        "font:t", SHEET_W, SHEET_H, 0, 0,
        std::vector<morv::SpriteFrame>{{randomPixels(SHEET_W * SHEET_H, 5), 0}});
    morv::Font::Characters characters;
    for (int32_t n = 0; n < 96; ++n) {
        characters[32 + n] = {(n % 16) * C, (n / 16) * CH, C, CH, 0, 0, C};
    }
    const morv::Font font(sheet, CH, CH, characters);
    std::u16string text;
    for (int32_t n = 0; n < LENGTH; ++n) {
        text.push_back(static_cast<char16_t>(33 + (n * 7) % 90));
    }
    morv::FrameBuffer fb(W, H);
    std::vector<uint8_t> plain(W * H);
    const std::vector<uint8_t>& pixels = sheet->frames()[0].data;
    compareSamePixels(
        state, fb.data(), plain,
        [&] {
            font.draw_pivot(fb, text, W * 0.5, H * 0.5);
            benchmark::DoNotOptimize(fb.data().data());
        },
        [&] {
            const int32_t left = W / 2 - LENGTH * C / 2;
            const int32_t top = H / 2 - CH / 2;
            for (int32_t n = 0; n < LENGTH; ++n) {
                const int32_t glyph = text[static_cast<size_t>(n)] - 32;
                const int32_t gx = (glyph % 16) * C, gy = (glyph / 16) * CH;
                for (int32_t j = 0; j < CH; ++j) {
                    blendRow(&plain[static_cast<size_t>((top + j) * W + left + n * C)],
                             &pixels[static_cast<size_t>((gy + j) * SHEET_W + gx)], C);
                }
            }
            benchmark::DoNotOptimize(plain.data());
        });
    state.counters["pixels"] = LENGTH * C * CH;
}
BENCHMARK(FortyCharacterLine)->UseManualTime();

} // namespace
