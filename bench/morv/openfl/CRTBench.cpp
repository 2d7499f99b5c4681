// The platform CRT's scan of one 256 x 240 frame into the screen bitmap (the
// palette expanded once into a table, whole rows written) against a plain
// loop that expands the same palette indices through an array of packed
// colours.

#include "bench/support/Baseline.h"
#include "morv/FrameBuffer.h"
#include "morv/Palette.h"
#include "morv/openfl/CRT.h"

#include "kit/BitmapData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t W = 256;
constexpr int32_t H = 240;

void OpenflCrtScan(benchmark::State& state) {
    std::vector<int32_t> colors;
    for (int32_t i = 0; i < 29; ++i) {
        colors.push_back((i * 0x0A0B0C + 0x101010) & 0xFFFFFF);
    }
    morv::Palette palette = morv::Palette::rgb8(colors);
    auto data = std::make_shared<kit::BitmapData>(W, H, false);
    morv::openfl::CRT crt(data);
    palette.format(crt.pixelFormat);

    morv::FrameBuffer frame(W, H);
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            frame.seti(x, y, (x / 8 + y) % 29 + 1);
        }
    }
    std::vector<uint32_t> packed(256, 0xFF000000u);
    for (int32_t i = 1; i <= palette.numColors(); ++i) {
        packed[static_cast<size_t>(i)] = static_cast<uint32_t>(palette.get(i)->output());
    }
    std::vector<uint32_t> plain(static_cast<size_t>(W * H));

    bench::compareWithBaseline(
        state, [&] { crt.raster(frame, palette); },
        [&] {
            const auto bytes = frame.data();
            for (size_t i = 0; i < plain.size(); ++i) {
                plain[i] = packed[bytes[i]];
            }
            benchmark::DoNotOptimize(plain.data());
        });
    benchmark::DoNotOptimize(data->pixels().data());
}
BENCHMARK(OpenflCrtScan)->UseManualTime();

} // namespace
