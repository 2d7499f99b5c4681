// One console frame of the start-up splash (its update and render, then the
// platform CRT's scan into the screen bitmap) against a plain loop that
// expands 256 x 240 palette indices to 32-bit colours. CRTScan is the scan
// through a CRT whose beam is its own, one virtual call per pixel, the path
// every CRT subclass takes.

#include "bench/support/Baseline.h"
#include "morv/CRT.h"
#include "morv/ConsoleConfig.h"
#include "morv/FrameBuffer.h"
#include "morv/MORV.h"
#include "morv/Palette.h"
#include "morv/Rom.h"
#include "morv/Sprite.h"
#include "morv/State.h"
#include "morv/audio/AudioMixer.h"
#include "morv/bios/BIOS.h"
#include "morv/openfl/CRT.h"
#include "morv/storage/Storage.h"

#include "kit/BitmapData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t W = 256;
constexpr int32_t H = 240;

class MemoryCRT : public morv::CRT {
public:
    MemoryCRT(int32_t width, int32_t height)
        : morv::CRT({3, 0, 1, 2}), width(width),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

    void beam(int32_t x, int32_t y, uint8_t index, const morv::Palette& palette) override {
        const morv::Color32* color = palette.get(index);
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            color != nullptr ? static_cast<uint32_t>(color->output()) : 0;
    }

    int32_t width;
    std::vector<uint32_t> pixels;
};

class MemoryBIOS : public morv::bios::BIOS {
public:
    MemoryBIOS() : morv::bios::BIOS("Memory") {}
    std::unique_ptr<morv::audio::AudioMixer> createAudioMixer() override {
        return std::make_unique<morv::audio::AudioMixer>();
    }
    std::unique_ptr<morv::CRT> createCRT(int32_t width, int32_t height) override {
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
    std::unique_ptr<morv::MORV> console = morv::MORV::boot(bios, config);

    // The baseline expands the same indices through the same packed colours.
    const morv::Palette& palette = config->rom->palette;
    std::vector<uint32_t> table(256, 0);
    for (int32_t i = 1; i <= palette.numColors(); ++i) {
        table[static_cast<size_t>(i)] = static_cast<uint32_t>(palette.get(i)->output());
    }
    const morv::FrameBuffer& indices = console->state()->frameBuffer;
    std::vector<uint32_t> plain(static_cast<size_t>(W) * H);

    bench::compareWithBaseline(
        state,
        [&] {
            // Always a fresh phase, never the hand-over.
            console->update(0);
            console->render();
            benchmark::DoNotOptimize(bios->screen->pixels().data());
        },
        [&] {
            const auto bytes = indices.data();
            for (size_t i = 0; i < plain.size(); ++i) {
                plain[i] = table[bytes[i]];
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(SplashConsoleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The scan alone through a beam of the CRT's own.
void CRTScan(benchmark::State& state) {
    const std::shared_ptr<morv::Rom> rom = splashRom();
    morv::Palette& palette = rom->palette;
    palette.format({3, 0, 1, 2});
    MemoryCRT crt(W, H);
    morv::FrameBuffer fb(W, H);
    for (size_t i = 0; i < fb.data().size(); ++i) {
        fb.data()[i] = static_cast<uint8_t>(i % 29 + 1);
    }
    std::vector<uint32_t> table(256, 0);
    for (int32_t i = 1; i <= palette.numColors(); ++i) {
        table[static_cast<size_t>(i)] = static_cast<uint32_t>(palette.get(i)->output());
    }
    std::vector<uint32_t> plain(static_cast<size_t>(W) * H);
    bench::compareWithBaseline(
        state,
        [&] {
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
