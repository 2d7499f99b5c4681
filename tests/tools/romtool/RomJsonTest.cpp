// The description `romtool info` writes: byte for byte the text the whole
// document dumped by nlohmann made (ReferenceJson.h), written piece by
// piece within the reader's own memory, and failures that name the file.

#include "tools/romtool/RomJson.h"

#include "morv/Error.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/RomLimits.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/RomFixtures.h"
#include "tests/support/TempFile.h"
#include "tests/tools/romtool/InfoImages.h"
#include "tests/tools/romtool/ReferenceJson.h"
#include "tools/romtool/Romtool.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using test::tempFile;
using test::rom::Bytes;

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A stream buffer that keeps nothing it is given: it counts the bytes and
// their CRC-32. It can be made to fail: to raise std::bad_alloc from the
// piece that holds a text on, to take no more than so many bytes, or to
// fail the flush.
class CountingBuffer : public std::streambuf {
public:
    int64_t bytes() const { return _bytes; }
    uLong crc() const { return _crc; }

    std::string badAllocAt;
    int64_t takesAtMost = INT64_MAX;
    bool syncFails = false;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (!badAllocAt.empty() && std::string_view(s, static_cast<size_t>(n)).find(badAllocAt) !=
                                       std::string_view::npos) {
            throw std::bad_alloc();
        }
        const auto taken = static_cast<std::streamsize>(std::min<int64_t>(n, takesAtMost - _bytes));
        _bytes += taken;
        _crc = crc32_z(_crc, reinterpret_cast<const Bytef*>(s), static_cast<size_t>(taken));
        return taken;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override { return syncFails ? -1 : 0; }

private:
    int64_t _bytes = 0;
    uLong _crc = crc32(0, nullptr, 0);
};

std::string streamed(const morv::Rom& rom) {
    std::ostringstream out;
    romtool::writeRomJson(rom, out);
    return out.str();
}

// The text before streaming: the document dumped whole, and the newline
// after it.
std::string reference(const morv::Rom& rom) {
    return test::romjson::dumpJson(test::romjson::describeRom(rom)) + "\n";
}

struct Image {
    const char* name;
    Bytes bytes;
    bool compressed;
};

std::vector<Image> images() {
    std::vector<Image> list = {
        {"worked example", test::rom::workedExample(), false},
        {"one chunk of every kind", test::rom::everyKind(), false},
        {"a name that is not UTF-8",
         test::rom::cat({test::rom::workedExample(), {0x05, 0x01, 0xFF, 0, 0, 0, 0}}), false},
        {"odd names of every kind", test::rom::oddNamesImage(), false},
        {"20 animations of 65,535 control bytes", test::rom::spriteOfLongAnimationNames(20), true},
        {"3,000 chunks of 255 control bytes", test::rom::chunksOfLongNames(3000), true},
        {"300 tile maps on 100 tile sets, half of them replaced",
         test::rom::tilemapsOnReplacedTilesets(100, 300), true},
    };
    list.push_back({"the shipped cartridge", readFile(CARTRIDGE_IMAGE), true});
    return list;
}

TEST(RomJson, WritesTheTextOfTheWholeDocumentByteForByte) {
    for (const Image& image : images()) {
        ASSERT_FALSE(image.bytes.empty()) << image.name;
        const auto rom = morv::rom::RomFlash::fromBytes(image.bytes, image.compressed);
        EXPECT_EQ(streamed(*rom), reference(*rom)) << image.name;
    }
}

TEST(RomJson, TheCommandPrintsTheSameText) {
    for (const Image& image : images()) {
        const std::string file = tempFile("image", image.bytes);
        std::vector<std::string> args = {"info", file};
        if (!image.compressed) {
            args.insert(args.begin() + 1, "--raw");
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(romtool::run(args, out, err), 0) << image.name << ": " << err.str();
        EXPECT_EQ(out.str(),
                  reference(*morv::rom::RomFlash::fromBytes(image.bytes, image.compressed)))
            << image.name;
    }
}

// As the tool printed it before streaming, from a build of the tree before.
TEST(RomJson, OneChunkOfEveryKindReadsAsBefore) {
    const auto rom = morv::rom::RomFlash::fromBytes(test::rom::everyKind(), false);
    EXPECT_EQ(streamed(*rom), R"({
  "palette": [
    "#FF8000",
    "#112233"
  ],
  "sprites": [
    {
      "name": "font:g",
      "width": 4,
      "height": 2,
      "frames": 1,
      "animations": [
        "idle"
      ]
    }
  ],
  "tilesets": [
    {
      "name": "ts",
      "tileWidth": 2,
      "tileHeight": 2,
      "count": 2
    }
  ],
  "tilemaps": [
    {
      "name": "tm",
      "tileset": "ts",
      "hTiles": 2,
      "vTiles": 1
    }
  ],
  "fonts": [
    {
      "name": "g",
      "lineHeight": 2,
      "glyphs": 2
    },
    {
      "name": "t",
      "lineHeight": 7,
      "glyphs": 1
    }
  ],
  "data": [
    {
      "name": "d",
      "bytes": 3
    }
  ],
  "audio": [
    {
      "name": "a",
      "channels": 2,
      "rate": 44100,
      "bitsPerSample": 16,
      "frames": 2
    }
  ]
}
)");
}

// What the reader never makes but a Rom may hold: null entries (skipped,
// but for data, which counts 0 bytes), one tile set under two names (a map
// on it names the first), a map on a set the Rom does not hold.
TEST(RomJson, RomsBuiltInMemoryToo) {
    const auto shared = std::make_shared<morv::Tileset>(2, 2);
    const auto other = std::make_shared<morv::Tileset>(1, 1);
    morv::RomContent content{
        std::make_shared<morv::AudioMap>(),   std::make_shared<morv::DataMap>(),
        std::make_shared<morv::FontMap>(),    std::make_shared<morv::SpriteMap>(),
        std::make_shared<morv::TilemapMap>(), std::make_shared<morv::TilesetMap>()};
    (*content.tilesets)["b"] = shared;
    (*content.tilesets)["a"] = shared;
    (*content.tilesets)["c"] = nullptr;
    (*content.tilemaps)["on shared"] = std::make_shared<morv::Tilemap>(shared, 1, 1);
    (*content.tilemaps)["on other"] = std::make_shared<morv::Tilemap>(other, 1, 1);
    (*content.tilemaps)["on none"] = std::make_shared<morv::Tilemap>(nullptr, 0, 0);
    (*content.tilemaps)["null"] = nullptr;
    (*content.sprites)["null"] = nullptr;
    (*content.sprites)["y"] = std::make_shared<morv::Sprite>("y", 3, 4);
    (*content.data)["null"] = nullptr;
    (*content.fonts)["null"] = nullptr;
    (*content.audio)["null"] = nullptr;
    const morv::Rom rom(morv::Palette::createDefault(), content);
    EXPECT_EQ(streamed(rom), reference(rom));
    const morv::Rom empty(morv::Palette(std::vector<morv::Color32>{}), {});
    EXPECT_EQ(streamed(empty), reference(empty));
}

// Beside what reading holds, describing holds at most one name's escaped
// text at a time (a 65,535-byte name of control bytes escapes to 393,212
// bytes, in a string that grows by doubling, beside the name's copy) and
// the index of the tile sets (16 bytes each, 350 KB for the most below):
// 1 MiB. The command holds the image file's bytes too.
constexpr int64_t DESCRIBING = int64_t{1} << 20;

struct Hostile {
    const char* name;
    Bytes bytes;
    // The text the tool printed before streaming, from a build of the tree before.
    int64_t textBytes;
    uLong textCrc;
};

TEST(RomJson, TheMostEscapedImagesAreDescribedWithinTheReadersPeak) {
    const Hostile hostile[] = {
        {"1,000 animations of 65,535 control bytes", test::rom::spriteOfLongAnimationNames(),
         393'220'993, 0x359bea93},
        {"65,535 chunks of 255 control bytes", test::rom::chunksOfLongNames(), 103'291'486,
         0xb0ec0152},
        {"32,768 tile maps on 21,844 tile sets, half of them replaced",
         test::rom::tilemapsOnReplacedTilesets(21844, 32768), 5'373'396, 0xeaa349ad},
    };
    for (const Hostile& h : hostile) {
        int64_t readerPeak = 0;
        int64_t describingPeak = 0;
        {
            std::shared_ptr<morv::Rom> rom;
            {
                test::HeapMeter meter;
                rom = morv::rom::RomFlash::fromBytes(h.bytes, true);
                readerPeak = meter.peak();
            }
            CountingBuffer sink;
            std::ostream out(&sink);
            test::HeapMeter meter;
            romtool::writeRomJson(*rom, out);
            describingPeak = meter.peak();
            EXPECT_LE(describingPeak, DESCRIBING) << h.name << ": describing alone";
            EXPECT_EQ(sink.bytes(), h.textBytes) << h.name;
            EXPECT_EQ(sink.crc(), h.textCrc) << h.name;
        }
        const std::string file = tempFile("hostile", h.bytes);
        CountingBuffer sink;
        std::ostream out(&sink);
        std::ostringstream err;
        test::HeapMeter meter;
        EXPECT_EQ(romtool::run(std::vector<std::string>{"info", file}, out, err), 0)
            << h.name << ": " << err.str();
        const int64_t peak = meter.peak();
        const auto fileBytes = static_cast<int64_t>(h.bytes.size());
        EXPECT_LE(peak, readerPeak + fileBytes + DESCRIBING) << h.name;
        EXPECT_LE(readerPeak, morv::rom::RomLimits::READ_BYTES) << h.name;
        EXPECT_EQ(sink.bytes(), h.textBytes) << h.name;
        EXPECT_EQ(sink.crc(), h.textCrc) << h.name;
        std::cout << "[ figures  ] " << h.name << ": image " << fileBytes << " bytes, reader peak "
                  << readerPeak << ", describing alone " << describingPeak << ", info peak " << peak
                  << ", text " << sink.bytes() << " bytes\n";
    }
}

// Running out of memory while describing names the file and the asset, its
// name quoted as the reader's errors quote chunk names.
TEST(RomJson, RunningOutOfMemoryWhileDescribingNamesTheFileAndTheAsset) {
    const std::string controls = test::rom::oddNames()[4];
    std::string quoted = "\"";
    for (const char c : controls) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
        quoted += hex;
    }
    quoted += '"';
    const struct {
        const char* image;
        Bytes bytes;
        std::string failAt;
        std::string error;
    } cases[] = {
        {"every kind", test::rom::everyKind(), "idle",
         R"(out of memory describing sprite "font:g")"},
        {"every kind", test::rom::everyKind(), "44100", R"(out of memory describing audio "a")"},
        {"every kind", test::rom::everyKind(), "tileWidth",
         R"(out of memory describing tileset "ts")"},
        {"every kind", test::rom::everyKind(), "fonts", "out of memory describing the fonts"},
        {"odd names", test::rom::oddNamesImage(), "\\u001f",
         "out of memory describing sprite " + quoted},
    };
    for (const auto& c : cases) {
        const std::string file = tempFile("oom", c.bytes);
        CountingBuffer sink;
        sink.badAllocAt = c.failAt;
        std::ostream out(&sink);
        // So that the stream hands on what its buffer raises.
        out.exceptions(std::ios::badbit);
        std::ostringstream err;
        EXPECT_EQ(romtool::run(std::vector<std::string>{"info", "--raw", file}, out, err), 1)
            << c.failAt;
        EXPECT_EQ(err.str(), "romtool: " + file + ": " + c.error + "\n") << c.failAt;
    }
}

// A stream that stops taking bytes, at the first, halfway or at the newline
// after the document, or whose flush fails, ends the command at once, with
// status 1: here without a reason of the system's (the buffer sets no
// errno). What it took before stays taken.
TEST(RomJson, AStreamThatFailsEndsTheCommandWithTheFile) {
    const std::string file = tempFile("refused", test::rom::spriteOfLongAnimationNames(20));
    int64_t textBytes = 0;
    {
        CountingBuffer sink;
        std::ostream out(&sink);
        std::ostringstream err;
        ASSERT_EQ(romtool::run(std::vector<std::string>{"info", file}, out, err), 0) << err.str();
        textBytes = sink.bytes();
    }
    for (const int64_t takes : {int64_t{0}, textBytes / 2, textBytes - 1, textBytes}) {
        CountingBuffer sink;
        sink.takesAtMost = takes;
        sink.syncFails = takes == textBytes;
        std::ostream out(&sink);
        std::ostringstream err;
        EXPECT_EQ(romtool::run(std::vector<std::string>{"info", file}, out, err), 1) << takes;
        EXPECT_EQ(err.str(), "romtool: " + file + ": cannot write the description\n") << takes;
        EXPECT_EQ(sink.bytes(), takes);
    }
}

} // namespace
