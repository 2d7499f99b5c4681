#include "tools/maprender/TileSheet.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/PackFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using maprender::TileSheet;

TEST(TileSheetTest, ATileSetItCannotUseIsAnErrorNamingTheFile) {
    const std::string sizes = R"("tilewidth": 8, "tileheight": 8, "columns": 1, "tilecount": 1)";
    const struct {
        std::string json;
        std::string error;
    } cases[] = {
        {"[1]", "t.tsj: expected a Tiled tile set with an \"image\""},
        {R"({"image": 3, )" + sizes + "}", "t.tsj: expected a Tiled tile set with an \"image\""},
        {R"({"image": "t.png", "tilewidth": 0, "tileheight": 8, "columns": 1, "tilecount": 1})",
         "t.tsj: \"tilewidth\" must be a whole number from 1 to 255"},
        {R"({"image": "t.png", "tilewidth": 8, "tileheight": 8, "columns": 1,
             "tilecount": 18446744073709551615})",
         "t.tsj: \"tilecount\" must be a whole number from 1 to 2147483647"},
        // Deep enough to exhaust the stack of a recursive walk: refused before parsing.
        {R"({"tiles": )" + std::string(200000, '[') + std::string(200000, ']') + "}",
         "t.tsj: JSON nested deeper than 64 levels at line 1, column 74"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::errorOf([&] { TileSheet::parse(c.json, "t.tsj"); }), c.error)
            << c.json.substr(0, 80);
    }
    // The map names the tile set's file: its path and what the JSON reader
    // quotes of the text reach the terminal with their control bytes escaped.
    const std::string error =
        test::errorOf([&] { TileSheet::parse("{\"image\x1b[2J\x07", "t\x1b]0;x\x07.tsj"); });
    EXPECT_TRUE(error.starts_with("t\\x1b]0;x\\x07.tsj: not valid JSON (")) << error;
    EXPECT_EQ(std::count_if(error.begin(), error.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
              0)
        << error;
}

// The picture's header is read first: tiles that do not fit it are refused
// before a pixel is decoded, and of a picture that fits them only their part
// is kept. A few kilobytes that claim 8192 x 8192 pixels cost no more.
TEST(TileSheetTest, ThePictureIsSizedFromItsHeaderAndOnlyTheTilesAreKept) {
    test::pack::PackFixture fixture;
    fixture.writeBlackPng("huge.png", 8192, 8192);
    fixture.writeBlackPng("uneven.png", 8192, 8190);
    fixture.writeTruncatedPng("claims.png", 8192, 8191);
    const std::string dir = fixture.dir().string();
    const struct {
        const char* image;
        int columns;
        int tiles;
        std::string error;
    } cases[] = {
        {"huge.png", 2, 3, "no error"},
        {"uneven.png", 1024, 1024 * 1024,
         dir + "/t.tsj: 1048576 tiles in 1024 columns do not fit its picture of 8192 x 8190 "
               "pixels"},
        {"claims.png", 1, 1, dir + "/claims.png: damaged PNG (Not enough image data)"},
    };
    for (const auto& c : cases) {
        fixture.writeText("t.tsj", std::string(R"({"image": ")") + c.image +
                                       R"(", "tilewidth": 8, "tileheight": 8, "columns": )" +
                                       std::to_string(c.columns) + R"(, "tilecount": )" +
                                       std::to_string(c.tiles) + "}");
        const auto fileBytes =
            static_cast<int64_t>(std::filesystem::file_size(fixture.path(c.image)));
        test::HeapMeter meter;
        EXPECT_EQ(test::errorOf([&] {
                      const TileSheet sheet = TileSheet::read(fixture.path("t.tsj"));
                      EXPECT_EQ(sheet.tileCount(), c.tiles);
                      const auto p = sheet.pixel(c.tiles - 1, 7, 7);
                      EXPECT_EQ(p.r + p.g + p.b, 0);
                      EXPECT_EQ(p.a, 255);
                  }),
                  c.error);
        EXPECT_LT(meter.peak(), fileBytes + (1 << 20)) << c.image << ": its pixels were kept";
    }
}

// The picture's text is skipped, not inflated: a 4 x 4 picture whose text
// inflates to 790 MB costs its file and its pixels.
TEST(TileSheetTest, ThePicturesTextIsNotInflated) {
    test::pack::PackFixture fixture;
    fixture.writeTextLadenPng("text.png");
    fixture.writeText("t.tsj", R"({"image": "text.png", "tilewidth": 4, "tileheight": 4,
                                   "columns": 1, "tilecount": 1})");
    const auto fileBytes =
        static_cast<int64_t>(std::filesystem::file_size(fixture.path("text.png")));
    test::HeapMeter meter;
    const TileSheet sheet = TileSheet::read(fixture.path("t.tsj"));
    EXPECT_LT(meter.peak(), fileBytes + (256 << 10));
    EXPECT_EQ(sheet.pixel(0, 3, 3).a, 255);
}

// A tile set larger than any is refused from its size, unread.
TEST(TileSheetTest, AFileLargerThanATileSetMayBeIsRefusedUnread) {
    test::pack::PackFixture fixture;
    fixture.writeSparse("t.tsj", {'{'}, (uintmax_t{16} << 20) + 1);
    test::HeapMeter meter;
    EXPECT_EQ(test::errorOf([&] { TileSheet::read(fixture.path("t.tsj")); }),
              fixture.path("t.tsj").string() +
                  ": more than the 16777216 bytes a tile set may hold");
    EXPECT_LT(meter.peak(), 4096);
}

} // namespace
