// One console frame of the start-up splash (its update and render, then the
// platform CRT's scan into the screen bitmap) against plain loops doing the
// same drawing: the fill, the waving colour bars row by row, the disc span by
// span, the sprite row by row, then 256 x 240 palette indices expanded to
// 32-bit colours; checked to give the screen the engine gives it. CRTScan is
// the scan through a CRT whose beam is its own, one virtual call per pixel,
// the path every CRT subclass takes.

#include "bench/support/Baseline.h"
#include "bench/support/PlainDrawing.h"
#include "morv/CRT.h"
#include "morv/ConsoleConfig.h"
#include "morv/EllipseWalk.h"
#include "morv/FrameBuffer.h"
#include "morv/MORV.h"
#include "morv/Palette.h"
#include "morv/Rom.h"
#include "morv/Sprite.h"
#include "morv/State.h"
#include "morv/audio/AudioMixer.h"
#include "morv/bios/BIOS.h"
#include "morv/extra/Splash.h"
#include "morv/openfl/CRT.h"
#include "morv/storage/Storage.h"

#include "kit/BitmapData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int32_t W = 256;
constexpr int32_t H = 240;

// A CRT whose beam stores each pixel's packed colour in a row-major vector of width x height, so
// the scan can be timed without a bitmap behind it.
class MemoryCRT : public morv::CRT {
public:
    MemoryCRT(int32_t width, int32_t height)
        : morv::CRT({3, 0, 1, 2}), width(width),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

    // Called for each pixel the scan visits; pixel (x, y) lands at y * width + x, so (3, 2) on a
    // 256-wide screen is element 515, and an index the palette has no colour for is stored as 0.
    void beam(int32_t x, int32_t y, uint8_t index, const morv::Palette& palette) override {
        const morv::Color32* color = palette.get(index);
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            color != nullptr ? static_cast<uint32_t>(color->output()) : 0;
    }

    int32_t width;
    std::vector<uint32_t> pixels;
};

// Hands the booted console a default mixer and storage, and keeps the bitmap its CRT draws into so
// the benchmark can read the rendered frame afterwards.
class MemoryBIOS : public morv::bios::BIOS {
public:
    MemoryBIOS() : morv::bios::BIOS("Memory") {}
    std::unique_ptr<morv::audio::AudioMixer> createAudioMixer() override {
        return std::make_unique<morv::audio::AudioMixer>();
    }
    std::unique_ptr<morv::CRT> createCRT(int32_t width, int32_t height) override {
        // Each call replaces screen, so it holds the bitmap of the latest CRT created.
        screen = std::make_shared<kit::BitmapData>(width, height, false);
        return std::make_unique<morv::openfl::CRT>(screen);
    }
    std::unique_ptr<morv::storage::Storage> createStorage() override {
        return std::make_unique<morv::storage::Storage>();
    }
    std::shared_ptr<kit::BitmapData> screen;
};

// 29 colours and a 30 x 21 "splash" sprite, as the shipped cartridge has.
std::shared_ptr<morv::Rom> splashRom() {
    std::vector<int32_t> colors;
    for (int32_t i = 0; i < 29; ++i) {
        // Distinct 24-bit colours from one formula: i = 0 gives 0x101010 and i = 1 gives 0x1A1B1C,
        // the mask dropping anything above 24 bits.
        colors.push_back((i * 0x0A0B0C + 0x101010) & 0xFFFFFF);
    }
    auto sprites = std::make_shared<morv::SpriteMap>();
    (*sprites)["splash"] = std::make_shared<morv::Sprite>(
        "splash", 30, 21, 0, 0,
        morv::Sprite::Frames{morv::SpriteFrame(std::vector<uint8_t>(30 * 21, 12), 100)});
    morv::RomContent content;
    content.sprites = sprites;
    return std::make_shared<morv::Rom>(morv::Palette::rgb8(colors), content);
}

void SplashConsoleFrame(benchmark::State& state) {
    auto bios = std::make_shared<MemoryBIOS>();
    auto config = std::make_shared<morv::ConsoleConfig>();
    config->rom = splashRom();
    config->resolution = {W, H};
    // Booting with this ROM must leave the console in its splash state, since state() is cast to
    // Splash below and a reference dynamic_cast throws std::bad_cast otherwise.
    std::unique_ptr<morv::MORV> console = morv::MORV::boot(bios, config);

    // The baseline expands through the same packed colours the CRT writes.
    const morv::Palette& palette = config->rom->palette;
    // Indices without a palette colour keep NO_COLOR; the equality check further down compares
    // every expanded pixel with the engine's screen.
    std::vector<uint32_t> table(256, morv::openfl::CRT::NO_COLOR);
    for (int32_t i = 0; i < 256; ++i) {
        if (const morv::Color32* color = palette.get(i)) {
            table[static_cast<size_t>(i)] = static_cast<uint32_t>(color->output());
        }
    }
    const auto& splash = dynamic_cast<const morv::extra::Splash&>(*console->state());
    const morv::Sprite& sprite = *config->rom->sprites->at("splash");
    const std::vector<int32_t>& bars = palette.indecies();
    constexpr int64_t BAR = morv::extra::Splash::BAR_SIZE;
    const auto darkest = static_cast<uint8_t>(palette.darkest());
    std::vector<uint8_t> picture(static_cast<size_t>(W) * H);
    std::vector<uint32_t> plain(static_cast<size_t>(W) * H);

    // Clamps the span to columns 0..W-1 and skips rows off the screen; a span wholly left or right
    // of the screen ends with first > last and draws nothing.
    auto span = [&](int64_t y, int64_t first, int64_t last, uint8_t color) {
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, W - 1);
        if (y >= 0 && y < H && first <= last) {
            bench::fillRow(&picture[static_cast<size_t>(y * W + first)], color, last - first + 1);
        }
    };
    // The midpoint walk of the console's ellipse, one span per row it finds.
    auto disc = [&](int32_t cx, int32_t cy, int32_t r, uint8_t color) {
        // Each half-width px found at a row offset py fills the mirrored rows cy + py and cy - py,
        // with the edges truncated toward zero by the casts.
        morv::walkEllipse(r, r, [&](double px, double py) {
            const auto first = static_cast<int64_t>(cx - px);
            const auto last = static_cast<int64_t>(cx + px);
            span(static_cast<int64_t>(cy + py), first, last, color);
            span(static_cast<int64_t>(cy - py), first, last, color);
        });
    };
    auto baseline = [&] {
        // Locals, which the byte stores cannot be taken to change.
        const int32_t* barColors = bars.data();
        const int64_t barsWidth = static_cast<int64_t>(bars.size()) * BAR;
        // Read on every run, so the baseline draws the bars at whatever phase the splash holds at
        // that moment.
        const double phase = splash.phase;
        std::memset(picture.data(), darkest, picture.size());
        for (int32_t y = 0; y < H; ++y) {
            // The offset stays within -16..16; with H = 240 the factor is 3.75, so the sine's
            // argument runs from phase to 3.75 pi + phase down the screen.
            const double scroll =
                16 *
                std::sin((H * 0.015625) * (y / static_cast<double>(H)) * std::numbers::pi + phase);
            uint8_t* out = &picture[static_cast<size_t>(y) * W];
            const double whole = std::floor(scroll);
            // When the fractional part lies within 2^-20 of 1, adding x can round up to the next
            // whole column, so this row is sampled pixel by pixel with wrap-around rather than in
            // whole bar runs.
            if (scroll - whole > 1 - 0x1p-20) {
                // x + scroll may round up to the next column: sampled pixel by pixel.
                const auto size = static_cast<double>(barsWidth);
                for (int32_t x = 0; x < W; ++x) {
                    double u = x + scroll;
                    u = u < 0 ? std::fmod(u, size) + size : u;
                    u = u >= size ? std::fmod(u, size) : u;
                    out[x] = static_cast<uint8_t>(barColors[static_cast<size_t>(u) / BAR]);
                }
                continue;
            }
            // Otherwise column x reads bar pixel floor(scroll) + x, wrapped into 0..barsWidth-1:
            // with barsWidth 100, -5 % 100 is -5 and becomes 95.
            int64_t sx = static_cast<int64_t>(whole) % barsWidth;
            sx += sx < 0 ? barsWidth : 0;
            for (int64_t x = 0; x < W;) {
                // Each run fills what is left of the current bar or of the row, whichever is
                // shorter, in that bar's colour.
                const int64_t n = std::min<int64_t>(BAR - sx % BAR, W - x);
                bench::fillRow(out + x, static_cast<uint8_t>(barColors[sx / BAR]), n);
                x += n;
                sx += n;
                sx -= sx >= barsWidth ? barsWidth : 0;
            }
        }
        // The dark disc of radius 25, centred two rows below the middle of the screen.
        disc(W / 2, H / 2 + 2, 25, darkest);
        const int32_t left = (W - sprite.width()) / 2;
        // For the 30 x 21 sprite: left = (256 - 30) / 2 = 113 and top = truncate(219 * 0.5) = 109.
        const auto top = static_cast<int32_t>((H - sprite.height()) * 0.5);
        const std::vector<uint8_t>& pixels = sprite.frames()[0].data;
        for (int32_t j = 0; j < sprite.height(); ++j) {
            bench::blendRow(&picture[static_cast<size_t>((top + j) * W + left)],
                            &pixels[static_cast<size_t>(j * sprite.width())], sprite.width());
        }
        const uint32_t* colors = table.data();
        const uint8_t* indices = picture.data();
        uint32_t* screen = plain.data();
        // Expands each palette index to its packed 32-bit colour through the table built above.
        for (size_t i = 0; i < plain.size(); ++i) {
            screen[i] = colors[indices[i]];
        }
        benchmark::DoNotOptimize(plain.data());
    };
    auto engine = [&] {
        // Always a fresh phase, never the hand-over.
        console->update(0);
        console->render();
        benchmark::DoNotOptimize(bios->screen->pixels().data());
    };
    // One engine frame and one baseline frame before timing; if their screens differ anywhere the
    // benchmark stops with an error instead of timing two different pictures.
    engine();
    baseline();
    const std::span<const uint32_t> screen = bios->screen->pixels();
    // The four-iterator form also reports a difference when the two lengths differ.
    if (!std::equal(plain.begin(), plain.end(), screen.begin(), screen.end())) {
        state.SkipWithError("the baseline shows another picture than the console");
        return;
    }
    bench::compareWithBaseline(state, engine, baseline);
}
BENCHMARK(SplashConsoleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The scan alone through a beam of the CRT's own.
void CRTScan(benchmark::State& state) {
    const std::shared_ptr<morv::Rom> rom = splashRom();
    morv::Palette& palette = rom->palette;
    // Gives the palette the same channel order the MemoryCRT was built with; the table below is
    // filled after this, so it and the beam both read the reordered output().
    palette.format({3, 0, 1, 2});
    MemoryCRT crt(W, H);
    morv::FrameBuffer fb(W, H);
    // Indices cycle through 1..29, so every pixel has a palette colour and the table's zero
    // entries are never read.
    for (size_t i = 0; i < fb.data().size(); ++i) {
        fb.data()[i] = static_cast<uint8_t>(i % 29 + 1);
    }
    std::vector<uint32_t> table(256, 0);
    // Fills only indices 1..numColors, leaving 0 elsewhere as the beam stores for an index without
    // a colour.
    for (int32_t i = 1; i <= palette.numColors(); ++i) {
        table[static_cast<size_t>(i)] = static_cast<uint32_t>(palette.get(i)->output());
    }
    std::vector<uint32_t> plain(static_cast<size_t>(W) * H);
    bench::compareWithBaseline(
        state,
        [&] {
            // The scan makes one virtual beam call per pixel, which the plain table lookup beside
            // it does not.
            crt.raster(fb, palette);
            benchmark::DoNotOptimize(crt.pixels.data());
        },
        [&] {
            const auto bytes = fb.data();
            for (size_t i = 0; i < plain.size(); ++i) {
                plain[i] = table[bytes[i]];
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(CRTScan)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
