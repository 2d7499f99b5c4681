#include "tools/maprender/TileSheet.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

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
}

} // namespace
