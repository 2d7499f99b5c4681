// The description `romtool info` writes: the library's own dump of what it
// writes (so exactly the JSON nlohmann would print), with the Rom's names as
// the library writes them, written piece by piece within the reader's own
// memory, and failures that name the file.

#include "tools/romtool/RomJson.h"

#include "morv/Error.h"
#include "morv/Font.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/RomLimits.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/RomFixtures.h"
#include "tests/support/TempFile.h"
#include "tests/tools/romtool/InfoImages.h"
#include "tools/romtool/Romtool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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

using json = nlohmann::ordered_json;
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

// DEL and the C1 controls of valid UTF-8 text as the writer escapes them.
std::string withControlsEscaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        char escape[8];
        if (c == 0x7F) {
            out += "\\u007f";
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(next));
            out += escape;
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The library's own text of a description: the text parsed, dumped with an
// indent of 2 and the writer's error handler, the newline after it, DEL and
// C1 escaped.
std::string libraryText(const std::string& text) {
    return withControlsEscaped(
        json::parse(text).dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

// A name as the library writes it, with the writer's error handler, read back.
json libraryName(const std::string& name) {
    return json::parse(json(name).dump(-1, ' ', false, json::error_handler_t::replace));
}

// The names of a kind's list in the text: those of the Rom's entries that
// are not null, in its order, each as the library writes it.
template <typename Map>
json libraryNames(const Map& assets, bool withNull = false) {
    json names = json::array();
    for (const auto& [name, asset] : assets) {
        if (asset || withNull) {
            names.push_back(libraryName(name));
        }
    }
    return names;
}

json namesIn(const json& list, const char* key = "name") {
    json names = json::array();
    for (const json& entry : list) {
        names.push_back(entry.at(key));
    }
    return names;
}

// The text is the library's own dump of it; it shows no control character;
// it lists every asset the Rom holds under the name the library writes.
void expectTheLibrarysText(const morv::Rom& rom, const std::string& what) {
    const std::string text = streamed(rom);
    EXPECT_EQ(text, libraryText(text)) << what;
    EXPECT_FALSE(text.find('\x7f') != std::string::npos) << what;
    for (size_t at = text.find('\xC2'); at != std::string::npos; at = text.find('\xC2', at + 1)) {
        EXPECT_GT(static_cast<unsigned char>(text[at + 1]), 0x9F) << what << ": C1 at " << at;
    }
    const json parsed = json::parse(text);
    EXPECT_EQ(parsed.at("palette").size(), rom.palette.colors.size()) << what;
    EXPECT_EQ(namesIn(parsed.at("sprites")), libraryNames(*rom.sprites)) << what;
    EXPECT_EQ(namesIn(parsed.at("tilesets")), libraryNames(*rom.tilesets)) << what;
    EXPECT_EQ(namesIn(parsed.at("tilemaps")), libraryNames(*rom.tilemaps)) << what;
    EXPECT_EQ(namesIn(parsed.at("fonts")), libraryNames(*rom.fonts)) << what;
    EXPECT_EQ(namesIn(parsed.at("data")), libraryNames(*rom.data, true)) << what;
    EXPECT_EQ(namesIn(parsed.at("audio")), libraryNames(*rom.audio)) << what;
    size_t listed = 0;
    for (const auto& [name, sprite] : *rom.sprites) {
        if (!sprite) {
            continue;
        }
        json animations = json::array();
        for (const auto& [animation, range] : sprite->animations) {
            animations.push_back(libraryName(animation));
        }
        EXPECT_EQ(parsed["sprites"][listed++].at("animations"), animations) << what;
    }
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

TEST(RomJson, WritesTheLibrarysOwnTextOfTheRom) {
    for (const Image& image : images()) {
        ASSERT_FALSE(image.bytes.empty()) << image.name;
        const auto rom = morv::rom::RomFlash::fromBytes(image.bytes, image.compressed);
        expectTheLibrarysText(*rom, image.name);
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
                  streamed(*morv::rom::RomFlash::fromBytes(image.bytes, image.compressed)))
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
    expectTheLibrarysText(rom, "in memory");
    const json parsed = json::parse(streamed(rom));
    EXPECT_EQ(parsed["tilemaps"], json::parse(R"([
        {"name": "on none", "tileset": null, "hTiles": 0, "vTiles": 0},
        {"name": "on other", "tileset": null, "hTiles": 1, "vTiles": 1},
        {"name": "on shared", "tileset": "a", "hTiles": 1, "vTiles": 1}])"));
    EXPECT_EQ(parsed["data"], json::parse(R"([{"name": "null", "bytes": 0}])"));
    const morv::Rom empty(morv::Palette(std::vector<morv::Color32>{}), {});
    expectTheLibrarysText(empty, "empty");
    EXPECT_EQ(streamed(empty), R"({
  "palette": [],
  "sprites": [],
  "tilesets": [],
  "tilemaps": [],
  "fonts": [],
  "data": [],
  "audio": []
}
)");
}

// A tile map names the tile set it is on by the first of the Rom's names
// for that very set: its own under an odd name, the empty name among them,
// and null for one the image lacks and for one a later chunk replaced.
TEST(RomJson, TileMapsNameTheirTileSetAsTheRomHoldsIt) {
    const auto rom = morv::rom::RomFlash::fromBytes(test::rom::oddNamesImage(), false);
    const json parsed = json::parse(streamed(*rom));
    json expected = json::object();
    for (const std::string& name : test::rom::oddNames()) {
        expected[libraryName(name).get<std::string>()] = libraryName(name);
    }
    // Its tile set's name is empty, as the first odd name is.
    expected["on none"] = "";
    expected["on a missing one"] = nullptr;
    expected["on a replaced one"] = nullptr;
    expected["on the new one"] = "again";
    json found = json::object();
    for (const json& map : parsed["tilemaps"]) {
        found[map["name"].get<std::string>()] = map["tileset"];
    }
    EXPECT_EQ(found.size(), expected.size());
    for (const auto& [name, tileset] : expected.items()) {
        EXPECT_EQ(found[name], tileset) << name;
    }
}

// DEL and the C1 controls, which JSON may hold raw, are written escaped, so
// that no terminal acts on them; the text still reads back to the name.
TEST(RomJson, DelAndC1ControlsAreWrittenAsEscapes) {
    morv::RomContent content{
        std::make_shared<morv::AudioMap>(),   std::make_shared<morv::DataMap>(),
        std::make_shared<morv::FontMap>(),    std::make_shared<morv::SpriteMap>(),
        std::make_shared<morv::TilemapMap>(), std::make_shared<morv::TilesetMap>()};
    const std::string name = "a\x7f\xC2\x9B"
                             "2J\xC2\x80\xC2\x9F\xC2\xA0\x9B\"";
    (*content.data)[name] = std::make_shared<morv::tools::Bytes>(1);
    const morv::Rom rom(morv::Palette(std::vector<morv::Color32>{}), content);
    const std::string text = streamed(rom);
    // U+00A0 is text; the raw 0x9B is not UTF-8, replaced.
    EXPECT_NE(text.find(R"("name": "a\u007f\u009b2J\u0080\u009f)"
                        "\xC2\xA0\xEF\xBF\xBD"
                        R"(\"")"),
              std::string::npos)
        << text;
    EXPECT_EQ(json::parse(text)["data"][0]["name"], "a\x7f\xC2\x9B"
                                                    "2J\xC2\x80\xC2\x9F\xC2\xA0\xEF\xBF\xBD\"");
    expectTheLibrarysText(rom, "DEL and C1");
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
// name shown as the reader's errors show chunk names.
TEST(RomJson, RunningOutOfMemoryWhileDescribingNamesTheFileAndTheAsset) {
    // The name of every C0 control and DEL (oddNames()[4]), as the reader's errors show it.
    const std::string quoted =
        R"("\x00\x01\x02\x03\x04\x05\x06\x07\x08\t\n\x0b\x0c\r\x0e\x0f\x10\x11\x12\x13)"
        R"(\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f")";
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
