/*
 * Checks how Manifest::parse turns a cartridge manifest's JSON into an ordered list of chunks, and
 * how it refuses bad ones. Each chunk's file is resolved against the manifest's own directory, and
 * keys that a kind does not take are refused. Every error begins with the manifest's path, then
 * the 1-based chunk number and, once the kind and name are known, the chunk's label.
 * Manifest::read adds a check on the file's size before any text is parsed.
 */
#include "tools/pack/Manifest.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/PackFixture.h"

#include <gtest/gtest.h>

namespace {

using romtool::ChunkKind;
using romtool::Manifest;
using test::errorOf;

TEST(Manifest, ListsChunksInOrderWithWhatEachKindNeeds) {
    const Manifest m = Manifest::parse(R"({"chunks": [
        {"kind": "palette", "name": "palette", "file": "palette.gpl"},
        {"kind": "sprite", "name": "font:num", "file": "fonts/num.png", "duration": 250},
        {"kind": "font", "name": "num", "cellWidth": 4, "cellHeight": 6, "spacing": 1,
         "characters": [" .01", "v•"]},
        {"kind": "tileset", "name": "tiles", "file": "tiles.png", "tileWidth": 8, "tileHeight": 16},
        {"kind": "data", "name": "tiles.tsj", "file": "tiles.tsj"},
        {"kind": "audio", "name": "coin", "file": "sounds/coin.wav"}]})",
                                       "cart/cartridge.json");
    // Chunks keep the manifest's order, whatever their kinds.
    ASSERT_EQ(m.chunks.size(), 6u);
    EXPECT_EQ(m.chunks[0].kind, ChunkKind::PALETTE);
    // The file is resolved beside the manifest, so "palette.gpl" in "cart/cartridge.json" becomes
    // "cart/palette.gpl".
    EXPECT_EQ(m.chunks[0].file, std::filesystem::path("cart/palette.gpl"));
    EXPECT_EQ(m.chunks[1].kind, ChunkKind::SPRITE);
    EXPECT_EQ(m.chunks[1].name, "font:num");
    EXPECT_EQ(m.chunks[1].duration, 250);
    EXPECT_EQ(m.chunks[2].kind, ChunkKind::FONT);
    EXPECT_EQ(m.chunks[2].cellWidth, 4);
    EXPECT_EQ(m.chunks[2].cellHeight, 6);
    EXPECT_EQ(m.chunks[2].spacing, 1);
    // A list of texts is joined in order, so [" .01", "v•"] gives " .01v•". A font names no file,
    // so its path stays empty.
    EXPECT_EQ(m.chunks[2].characters, " .01v•");
    EXPECT_TRUE(m.chunks[2].file.empty());
    EXPECT_EQ(m.chunks[3].tileWidth, 8);
    EXPECT_EQ(m.chunks[3].tileHeight, 16);
    EXPECT_EQ(m.chunks[4].kind, ChunkKind::DATA);
    EXPECT_EQ(m.chunks[5].kind, ChunkKind::AUDIO);
    EXPECT_EQ(m.chunks[5].file, std::filesystem::path("cart/sounds/coin.wav"));
    // label() is the kind followed by the quoted name, the form that chunk errors show in
    // parentheses after the chunk number.
    EXPECT_EQ(m.chunks[5].label(), "audio \"coin\"");
}

TEST(Manifest, DefaultsOfOptionalKeys) {
    const Manifest m = Manifest::parse(R"({"chunks": [
        {"kind": "sprite", "name": "s", "file": "s.png"},
        {"kind": "font", "name": "f", "cellWidth": 8, "cellHeight": 8, "characters": "ab"}]})",
                                       "m.json");
    EXPECT_EQ(m.chunks[0].duration, 100);
    EXPECT_EQ(m.chunks[1].spacing, 0);
}

TEST(Manifest, NamesTheChunkThatIsWrong) {
    // A name of 256 bytes, one more than the 255 allowed; the error quotes it whole.
    const std::string longName(256, 'n');
    struct Case {
        std::string json;
        std::string error;
    };
    const Case cases[] = {
        {"{", "m.json: not valid JSON ("},
        {R"([])", "m.json: expected an object whose only key is \"chunks\", a list"},
        {R"({"chunks": [], "extra": 1})",
         "m.json: expected an object whose only key is \"chunks\", a list"},
        {R"({"chunks": [3]})", "m.json: chunk 1: expected an object"},
        {R"({"chunks": [{"name": "x"}]})", "m.json: chunk 1: \"kind\" is missing"},
        {R"({"chunks": [{"kind": "tilemap", "name": "x"}]})",
         "m.json: chunk 1: unknown kind \"tilemap\" (palette, tileset, sprite, font, data or "
         "audio)"},
        {R"({"chunks": [{"kind": "data", "file": "x"}]})", "m.json: chunk 1: \"name\" is missing"},
        {R"({"chunks": [{"kind": "data", "name": ")" + longName + R"(", "file": "x"}]})",
         "m.json: chunk 1 (data \"" + longName + "\"): the name is longer than 255 bytes"},
        {R"({"chunks": [{"kind": "data", "name": "a", "file": "x"},
                        {"kind": "data", "name": "b", "flie": "x"}]})",
         "m.json: chunk 2 (data \"b\"): unknown key \"flie\""},
        {R"({"chunks": [{"kind": "sprite", "name": "s"}]})",
         "m.json: chunk 1 (sprite \"s\"): \"file\" is missing"},
        {R"({"chunks": [{"kind": "sprite", "name": "s", "file": 7}]})",
         "m.json: chunk 1 (sprite \"s\"): \"file\" must be a text"},
        {R"({"chunks": [{"kind": "tileset", "name": "t", "file": "t.png", "tileWidth": 0,
                         "tileHeight": 8}]})",
         "m.json: chunk 1 (tileset \"t\"): \"tileWidth\" must be a whole number from 1 to 255"},
        {R"({"chunks": [{"kind": "font", "name": "f", "cellWidth": 256, "cellHeight": 8,
                         "characters": "a"}]})",
         "m.json: chunk 1 (font \"f\"): \"cellWidth\" must be a whole number from 1 to 255"},
        {R"({"chunks": [{"kind": "font", "name": "f", "cellWidth": 8, "cellHeight": 8.5,
                         "characters": "a"}]})",
         "m.json: chunk 1 (font \"f\"): \"cellHeight\" must be a whole number from 1 to 255"},
        {R"({"chunks": [{"kind": "font", "name": "f", "cellWidth": 8, "cellHeight": 8,
                         "characters": ["a", 1]}]})",
         "m.json: chunk 1 (font \"f\"): \"characters\" must be a text or a list of texts"},
        {R"({"chunks": [{"kind": "sprite", "name": "s", "file": "s.png", "duration": -1}]})",
         "m.json: chunk 1 (sprite \"s\"): \"duration\" must be a whole number from 0 to "
         "2147483647"},
        // What the manifest writes is shown escaped: a name, a kind or a key
        // cannot retitle or clear the terminal.
        {R"({"chunks": [{"kind": "\u001b]0;owned\u0007", "name": "x"}]})",
         "m.json: chunk 1: unknown kind \"\\x1b]0;owned\\x07\" (palette, tileset, sprite, font, "
         "data or audio)"},
        {R"({"chunks": [{"kind": "data", "name": "\u001b[2J\u009b", "flie": "x"}]})",
         "m.json: chunk 1 (data \"\\x1b[2J\\u009b\"): unknown key \"flie\""},
        {R"({"chunks": [{"kind": "data", "name": "d", "fi\u0007le": "x"}]})",
         "m.json: chunk 1 (data \"d\"): unknown key \"fi\\x07le\""},
        {"{\"chunks\": [\"\x1b[2J", "m.json: not valid JSON ("},
        {R"({"chunks": [{"kind": "data", "name": "a\"b\u007f", "flie": "x"}]})",
         R"(m.json: chunk 1 (data "a\"b\x7f"): unknown key "flie")"},
        // A path the system would read only up to its NUL.
        {R"({"chunks": [{"kind": "sprite", "name": "s", "file": "s.png\u0000junk"}]})",
         R"(m.json: chunk 1 (sprite "s"): "file" holds a NUL byte, which no path may)"},
        // A key given twice, which the JSON library would take the last of.
        {R"({"chunks": [{"kind": "data", "name": "d", "file": "a"},
                        {"kind": "data", "name": "e", "file": "a", "file": "b"}]})",
         R"(m.json: chunk 2: the key "file" is given twice)"},
        {R"({"chunks": [3, [], {"kind": "data", "kind": "data", "name": "d", "file": "a"}]})",
         R"(m.json: chunk 3: the key "kind" is given twice)"},
        {R"({"chunks": [{"kind": "font", "name": "f", "cellWidth": 8, "cellHeight": 8,
                         "characters": [{"a": 1, "a": 2}]}]})",
         R"(m.json: chunk 1: the key "a" is given twice)"},
        {R"({"chunks": [], "chunks": [{"kind": "data", "name": "d", "file": "a"}]})",
         R"(m.json: the key "chunks" is given twice)"},
        {R"({"x": [{"a": 1, "a": 2}]})", R"(m.json: the key "a" is given twice)"},
        // Two spellings of one key, shown escaped.
        {R"({"chunks": [{"\u001b": 1, "\u001B": 2}]})",
         R"(m.json: chunk 1: the key "\x1b" is given twice)"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf([&] { Manifest::parse(c.json, "m.json"); });
        // Only the prefix is compared, since some messages go on with the JSON library's own words
        // after the "(".
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.json;
        EXPECT_EQ(error.find_first_of("\x07\x1b\x7f"), std::string::npos) << error;
    }
    // The manifest's own path is escaped the same way before it heads the message.
    EXPECT_EQ(errorOf([] { Manifest::parse("[]", "\x1b]0;m\x07.json"); }),
              "\\x1b]0;m\\x07.json: expected an object whose only key is \"chunks\", a list");
}

// Nested as deep as no manifest is, refused before it is parsed: the JSON
// library would build every level first.
TEST(Manifest, TextNestedTooDeepIsRefusedBeforeItIsParsed) {
    // The text opens with {"chunks": and a space, 11 characters, so column 75 holds the 64th "[".
    // With the outer "{" as level 1, that bracket opens level 65, the first past the limit.
    const std::string deep =
        R"({"chunks": )" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
    // The meter starts after the two-megabyte text is built, so a peak under 64 KiB counts only
    // what the refusal allocated.
    test::HeapMeter meter;
    EXPECT_EQ(errorOf([&] { Manifest::parse(deep, "m.json"); }),
              "m.json: JSON nested deeper than 64 levels at line 1, column 75");
    EXPECT_LT(meter.peak(), 1 << 16);
}

// A manifest larger than any is refused from its size, unread.
TEST(Manifest, AFileLargerThanAManifestMayBeIsRefusedUnread) {
    test::pack::PackFixture fixture;
    // A sparse file of one "{" stretched to 16 MiB and one byte, which is 16777217 bytes, one past
    // the 16777216 allowed.
    fixture.writeSparse("cartridge.json", {'{'}, (uintmax_t{16} << 20) + 1);
    test::HeapMeter meter;
    EXPECT_EQ(errorOf([&] { Manifest::read(fixture.path("cartridge.json")); }),
              fixture.path("cartridge.json").string() +
                  ": more than the 16777216 bytes a manifest may hold");
    // A peak under 4 KiB shows the refusal came from the file's size, with no buffer made for its
    // contents.
    EXPECT_LT(meter.peak(), 4096);
}

} // namespace
