// Reading a cartridge image of the game's size from its zlib form, against
// zlib inflating the same bytes alone, in the same run. The ratio counter is
// the reader's time over the inflate's; the target is at most 1.5.

#include "bench/support/Baseline.h"
#include "morv/Sprite.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"
#include "morv/rom/AudioChunk.h"
#include "morv/rom/DataChunk.h"
#include "morv/rom/FontChunk.h"
#include "morv/rom/PaletteChunk.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/RomWriter.h"
#include "morv/rom/SpriteChunk.h"
#include "morv/rom/TilesetChunk.h"
#include "morv/tools/ByteWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using morv::rom::RomChunk;
using morv::tools::Bytes;
using morv::tools::ByteWriter;

// A small deterministic generator, so every run reads the same image.
class Lcg {
public:
    // One linear congruential step: unsigned arithmetic wraps modulo 2^32, and the shift drops the
    // low 8 bits, whose periods are the shortest, so 24 bits are returned.
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // Takes the remainder by n, so n must not be 0; below(6) == 0 comes up about once in six
    // calls.
    uint32_t below(uint32_t n) { return next() % n; }

private:
    // A fixed seed: each fresh Lcg, as realisticImage makes, yields the same sequence, so the
    // image is the same in every run.
    uint32_t state_ = 12345;
};

// Wraps the writer's bytes in the shared buffer that Tileset and AudioData are built from.
std::shared_ptr<Bytes> block(ByteWriter& out) {
    return std::make_shared<Bytes>(out.take());
}

// Pixel art: runs of a few colours on a transparent background.
void writePixels(ByteWriter& out, int32_t count, Lcg& rng) {
    // The colour carries over from pixel to pixel, so pixels come in runs: about one in six
    // changes it, a third of changes to 0 and the rest to one of the palette's 29 colours, 1 to
    // 29.
    int32_t color = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (rng.below(6) == 0) {
            color = rng.below(3) == 0 ? 0 : static_cast<int32_t>(1 + rng.below(29));
        }
        out.writeByte(color);
    }
}

// Each frame gets w * h fresh pixels; the animation spans frames 0 to frames - 1, so frames must
// be at least 1.
RomChunk sprite(const std::string& name, int32_t w, int32_t h, int32_t frames, Lcg& rng) {
    morv::Sprite picture(name, w, h);
    for (int32_t f = 0; f < frames; ++f) {
        ByteWriter pixels;
        writePixels(pixels, w * h, rng);
        picture.add_frame(pixels.take(), 100);
    }
    picture.add_animation("walk", 0, frames - 1, 0);
    return morv::rom::SpriteChunk::encode(name, picture);
}

// 29 * 64 bytes are 29 tiles of 8 x 8.
RomChunk tileset(Lcg& rng) {
    ByteWriter pixels;
    writePixels(pixels, 29 * 64, rng);
    return morv::rom::TilesetChunk::encode("tiles", morv::Tileset(8, 8, block(pixels)));
}

// Space to tilde gives the 95 printable ASCII characters.
RomChunk gridFont(const std::string& name) {
    std::string chars;
    for (int c = ' '; c <= '~'; ++c) {
        chars += static_cast<char>(c);
    }
    return morv::rom::FontChunk::grid(name, 8, 8, 0, chars);
}

// A tone with a little noise, 8-bit signed, mono.
RomChunk sound(const std::string& name, int32_t frames, Lcg& rng) {
    ByteWriter samples;
    for (int32_t i = 0; i < frames; ++i) {
        // The fade falls from 1 at the first sample towards 0 at the last, so the tone is at most
        // 90 and the noise adds -8 to 8, keeping each sample within a signed byte.
        const double fade = 1.0 - static_cast<double>(i) / frames;
        const double tone = std::sin(i * 0.07) * 90 * fade;
        samples.writeInt8(static_cast<int32_t>(tone) + static_cast<int32_t>(rng.below(17)) - 8);
    }
    return morv::rom::AudioChunk::encode(name, morv::audio::AudioData(1, 44100, 8, block(samples)));
}

// A Tiled map of two 32 x 200 layers, as the level builder reads it.
RomChunk tiledMap(const std::string& name, Lcg& rng) {
    std::string json = R"({"width":32,"height":200,"tilewidth":8,"tileheight":8,"layers":[)";
    for (int layer = 0; layer < 2; ++layer) {
        json += layer == 0 ? "" : ",";
        json += R"({"name":"layer)" + std::to_string(layer) + R"(","type":"tilelayer","data":[)";
        // 6,400 cells per layer: three in four are 14, the rest 0 to 29.
        for (int i = 0; i < 32 * 200; ++i) {
            if (i > 0) {
                json += ',';
            }
            json += std::to_string(rng.below(4) == 0 ? rng.below(30) : 14);
        }
        json += "]}";
    }
    json += "]}";
    return morv::rom::DataChunk(name, std::make_shared<Bytes>(json.begin(), json.end()));
}

struct Image {
    Bytes packed;
    // The length of the uncompressed image, which sizes the baseline's output buffer.
    size_t inflatedSize = 0;
};

Image realisticImage() {
    Lcg rng;
    std::vector<int32_t> colors;
    for (int i = 0; i < 29; ++i) {
        colors.push_back(static_cast<int32_t>(rng.next() & 0xFFFFFF));
    }
    morv::rom::RomWriter writer(
        morv::rom::PaletteChunk::encode("palette", morv::Palette::rgb8(colors)));
    // Each font's 128 x 48 picture holds 16 columns by 6 rows of 8 x 8 cells, room for its 95
    // characters.
    for (const char* font : {"kernal", "num", "russian"}) {
        writer.add(sprite(std::string("font:") + font, 128, 48, 1, rng));
        writer.add(gridFont(font));
    }
    for (int i = 0; i < 40; ++i) {
        writer.add(sprite("sp_" + std::to_string(i), 16, 16, 1 + i % 4, rng));
    }
    writer.add(tileset(rng));
    for (int i = 0; i < 10; ++i) {
        writer.add(sound("snd_" + std::to_string(i), 4000 + 1000 * i, rng));
    }
    writer.add(tiledMap("intro.tmj", rng));
    writer.add(tiledMap("second.tmj", rng));
    Image image;
    // The same chunks written both ways, so the inflate baseline and the reader see the same
    // content.
    image.inflatedSize = writer.toBytes(false).size();
    image.packed = writer.toBytes(true);
    return image;
}

void BM_RomFlashFromBytesVsInflate(benchmark::State& state) {
    // Built once, outside the timed calls.
    const Image image = realisticImage();
    bench::compareWithBaseline(
        state,
        [&] {
            auto rom = morv::rom::RomFlash::fromBytes(image.packed);
            benchmark::DoNotOptimize(rom.get());
        },
        [&] {
            Bytes out(image.inflatedSize);
            // uncompress reads this as the buffer's capacity and writes back the length it
            // produced.
            uLongf size = out.size();
            uncompress(out.data(), &size, image.packed.data(), image.packed.size());
            benchmark::DoNotOptimize(out.data());
        });
    state.counters["inflated_KiB"] = static_cast<double>(image.inflatedSize) / 1024;
    state.counters["zlib_KiB"] = static_cast<double>(image.packed.size()) / 1024;
}
BENCHMARK(BM_RomFlashFromBytesVsInflate)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
