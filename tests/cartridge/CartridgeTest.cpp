// The shipped cartridge, as the program embeds it: what the console and the
// game look up in it by name and index.

#include "cartridge/CartridgeImage.h"

#include "morv/Font.h"
#include "morv/Sprite.h"
#include "morv/Tileset.h"
#include "morv/rom/RomFlash.h"
#include "morv/tools/Base64.h"
#include "morv/tools/Utf16.h"
#include "tools/romtool/Romtool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using nlohmann::json;

// Decoded from the embedded base64 image on the first call and kept in a function-local static, so
// every test in this file reads the same Rom and the image is parsed only once per run.
std::shared_ptr<morv::Rom> cartridge() {
    static const std::shared_ptr<morv::Rom> rom =
        morv::rom::RomFlash::fromBytes(morv::tools::Base64::decode(cartridge::imageBase64()), true);
    return rom;
}

// The reference points into the shared cartridge, which lives for the whole run, so callers may
// hold it across assertions.
const morv::Font& font(const std::string& name) {
    return *cartridge()->fonts->at(name);
}

// Every text the game's screens write with the font "russian".
const char* const SCREEN_TEXTS[] = {
    "Новая игра",
    "Выход",
    "** ПОГИБ! **",
    "** МАГАЗИН **",
    "Таран: Не имеет оружия,",
    "но способен атаковать врагов",
    "и некоторые сооружения,",
    "врезаясь в них своим телом",
    "Стрелок: Не очень быстр,",
    "но владеет огнестрельным",
    "оружием",
    "Танк: Медленный, но обладает",
    "крепкой броней и мощным оружием",
    "Летун: Способен облетать",
    "препятствия по воздуху",
    "и атаковать наземные цели",
    "[нет данных]",
    " - Нанять",
    "[нужно больше золота]",
    "Миссия Выполнена!",
    " - Продолжить",
    "!!! ПОБЕДА !!!",
    "•",
    "• 1000",
    "ENTER",
    "NUMPAD_1",
    "QWERTY_BRACKET_LEFT",
    "F24",
};

// Code units 32 (space) to 126 (tilde), that is 95 characters, the same count the info test
// expects of the kernal font's glyphs.
std::u16string printableAscii() {
    std::u16string text;
    for (char16_t c = 32; c <= 126; ++c) {
        text += c;
    }
    return text;
}

// Whether the glyph's rectangle on the sheet holds a visible pixel.
bool inked(const morv::Font& f, const morv::FontGlyph& g) {
    // Glyph rectangles are read off the sheet's first frame only; the info test requires every
    // sprite to have exactly one frame.
    const morv::SpriteFrame& sheet = *f.sprite->frame(0);
    for (int32_t y = g.y; y < g.y + g.height; ++y) {
        for (int32_t x = g.x; x < g.x + g.width; ++x) {
            // Pixels are stored row by row across the whole sheet width, so (x, y) is element y *
            // width + x: on the 96-pixel-wide russian sheet, (5, 2) is element 197. Index 0 counts
            // as empty, and the scan stops at the first other index.
            if (sheet.data.at(static_cast<size_t>(y * f.sprite->width() + x)) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Each code unit has a glyph of its own (not the space's stand-in), and every
// glyph but the space's shows something.
void expectOwnGlyphs(const std::string& fontName, std::u16string_view text) {
    // The lookup is by UTF-16 code unit, so a character outside the basic plane would be checked
    // as two separate units.
    const morv::Font& f = font(fontName);
    for (char16_t c : text) {
        const auto glyph = f.characters.find(c);
        // ASSERT inside a void helper returns only from the helper: the rest of this text is
        // skipped, but the calling test goes on to its next text.
        ASSERT_NE(glyph, f.characters.end())
            << fontName << " lacks U+" << std::hex << static_cast<int>(c) << " of \""
            << morv::tools::toUtf8(text) << "\"";
        // For the space the expectation flips: its own glyph must be blank, so a space cell that
        // holds ink fails here, as does an empty cell for any other character.
        EXPECT_EQ(inked(f, glyph->second), c != u' ')
            << fontName << " U+" << std::hex << static_cast<int>(c);
    }
}

TEST(Cartridge, RomtoolInfoListsPaletteFontsSheetsAndTiles) {
    std::ostringstream out;
    std::ostringstream err;
    // Runs the command-line tool in process on the built image; its standard output is JSON,
    // parsed next, and on failure its error stream is printed.
    ASSERT_EQ(romtool::run(std::vector<std::string>{"info", CARTRIDGE_IMAGE}, out, err), 0)
        << err.str();
    const json info = json::parse(out.str());
    // The JSON list is zero-based, so entries 0 and 28 are the colours the palette test reaches
    // through indexes 1 and 29.
    EXPECT_EQ(info["palette"].size(), 29u);
    EXPECT_EQ(info["palette"][0], "#000000");
    EXPECT_EQ(info["palette"][28], "#FFFFFF");
    // Keyed by name, so a later sprite of the same name overwrites an earlier one; font sheets
    // appear here as sprites named "font:" plus the font's name.
    std::map<std::string, std::pair<int, int>> sprites;
    for (const json& s : info["sprites"]) {
        sprites[s["name"]] = {s["width"], s["height"]};
        EXPECT_EQ(s["frames"], 1);
    }
    EXPECT_EQ(sprites.at("splash"), std::make_pair(30, 21));
    EXPECT_EQ(sprites.at("font:kernal"), std::make_pair(128, 48));
    EXPECT_EQ(sprites.at("font:num"), std::make_pair(64, 6));
    EXPECT_EQ(sprites.at("font:russian"), std::make_pair(96, 110));
    std::map<std::string, std::pair<int, int>> fonts;
    for (const json& f : info["fonts"]) {
        // Each font maps to its line height and glyph count.
        fonts[f["name"]] = {f["lineHeight"], f["glyphs"]};
    }
    EXPECT_EQ(fonts.at("kernal"), std::make_pair(8, 95));
    EXPECT_EQ(fonts.at("num"), std::make_pair(6, 16));
    // 162 glyphs are exactly what the russian test below requires: 95 printable ASCII, 64 Cyrillic
    // letters from А to я, Ё and ё, and the bullet "•" of the screen texts.
    EXPECT_EQ(fonts.at("russian"), std::make_pair(10, 162));
    ASSERT_EQ(info["tilesets"].size(), 1u);
    EXPECT_EQ(info["tilesets"][0],
              (json{{"name", "tiles"}, {"tileWidth", 8}, {"tileHeight", 8}, {"count", 29}}));
    bool tsj = false;
    for (const json& d : info["data"]) {
        // The tile set's Tiled file must be packed as a named data block beside the decoded tile
        // set.
        tsj = tsj || d["name"] == "tiles.tsj";
    }
    EXPECT_TRUE(tsj);
}

TEST(Cartridge, PaletteHasItsRolesAndIndexOneIsTheUniqueDarkest) {
    const morv::Palette& p = cartridge()->palette;
    ASSERT_EQ(p.numColors(), 29);
    // Palette indexes start at 1; the loop below makes index 1 strictly darker than all 28 others,
    // so no other colour ties it for darkest.
    EXPECT_EQ(p.darkest(), 1);
    for (int32_t i = 2; i <= 29; ++i) {
        EXPECT_LT(p.get(1)->luminance, p.get(i)->luminance) << "index " << i;
    }
    EXPECT_EQ(p.brightest(), 29);
    const auto rgb = [&](int32_t i) { return *p.get(i); };
    EXPECT_EQ(rgb(1).hash, 0x000000);
    EXPECT_EQ(rgb(29).hash, 0xFFFFFF);
    EXPECT_LT(rgb(3).luminance, 0.05) << "the menu background is dark";
    // Health bar: red, yellow, green.
    EXPECT_TRUE(rgb(12).r > 2 * rgb(12).g && rgb(12).r > 2 * rgb(12).b);
    EXPECT_TRUE(rgb(20).r > 200 && rgb(20).g > 200 && rgb(20).b < 100);
    EXPECT_TRUE(rgb(24).g > rgb(24).r + 50 && rgb(24).g > rgb(24).b + 50);
    // Flyer shot trail: orange and yellow.
    EXPECT_TRUE(rgb(17).r > rgb(17).g && rgb(17).g > rgb(17).b);
    // Arrow trail: two greys; shaft: wood.
    for (int32_t grey : {22, 25}) {
        // A grey keeps neighbouring channels within 12 of each other; index 22 must also be the
        // darker of the two.
        EXPECT_LE(std::abs(rgb(grey).r - rgb(grey).g), 12) << grey;
        EXPECT_LE(std::abs(rgb(grey).g - rgb(grey).b), 12) << grey;
    }
    EXPECT_LT(rgb(22).luminance, rgb(25).luminance);
    // Wood: red above green above blue.
    EXPECT_TRUE(rgb(28).r > rgb(28).g && rgb(28).g > rgb(28).b);
}

TEST(Cartridge, RussianHasAGlyphOfItsOwnForEveryScreenText) {
    const morv::Font& russian = font("russian");
    for (const char* text : SCREEN_TEXTS) {
        const std::u16string units = morv::tools::toUtf16(text);
        expectOwnGlyphs("russian", units);
        // No screen line may measure wider than 256 pixels.
        EXPECT_LE(russian.measure(units).width, 256) << text;
    }
    expectOwnGlyphs("russian", printableAscii());
    std::u16string cyrillic = u"Ёё";
    // А to я is the contiguous range U+0410 to U+044F, 64 letters; Ё and ё lie outside it, which
    // is why the string starts with them.
    for (char16_t c = u'А'; c <= u'я'; ++c) {
        cyrillic += c;
    }
    expectOwnGlyphs("russian", cyrillic);
    // The line has 31 code units, spaces included (7 + 1 + 6 + 1 + 1 + 1 + 6 + 1 + 7), so every
    // glyph in it must advance exactly 6 pixels.
    EXPECT_EQ(russian.measure(u"крепкой броней и мощным оружием").width, 31 * 6);
}

TEST(Cartridge, NumDrawsTheVersion) {
    const morv::Font& num = font("num");
    const std::u16string_view version = u"v0.1.1";
    // The trailing space is included only so the space's glyph is checked for being blank; it is
    // not measured or drawn.
    expectOwnGlyphs("num", u"v0.1.1 ");
    // Six glyphs in 24 pixels means each advances 4, which is why the bitmap below is 24 by 6 and
    // each glyph's band is columns glyph * 4 to glyph * 4 + 3.
    EXPECT_EQ(num.measure(version), (morv::TextSize{24, 6}));
    morv::Bitmap bitmap(24, 6);
    num.drawi(bitmap, version, 0, 0);
    for (int32_t glyph = 0; glyph < 6; ++glyph) {
        bool drawn = false;
        for (int32_t y = 0; y < 6; ++y) {
            for (int32_t x = glyph * 4; x < glyph * 4 + 4; ++x) {
                // The bitmap is 24 wide, so pixel (x, y) is element y * 24 + x; any nonzero index
                // inside a band counts as that glyph being drawn.
                drawn = drawn || bitmap.data()[static_cast<size_t>(y * 24 + x)] != 0;
            }
        }
        EXPECT_TRUE(drawn) << "glyph " << glyph << " of v0.1.1";
    }
}

TEST(Cartridge, KernalCoversPrintableAsciiInEightByEightCells) {
    const morv::Font& kernal = font("kernal");
    expectOwnGlyphs("kernal", printableAscii());
    EXPECT_EQ(kernal.lineHeight, 8);
    // 'A' advancing 8 pixels on an 8-pixel line height gives the 8 by 8 cell the test name refers
    // to.
    EXPECT_EQ(kernal.glyph(u'A')->xadvance, 8);
}

TEST(Cartridge, TileSetAndItsTiledFile) {
    const morv::Tileset& tiles = *cartridge()->tilesets->at("tiles");
    EXPECT_EQ(tiles.tileWidth(), 8);
    EXPECT_EQ(tiles.tileHeight(), 8);
    EXPECT_EQ(tiles.numTiles(), 29);
    // Collects a tile's 64 palette indexes row by row, so two tiles compare equal only if every
    // pixel matches.
    const auto tile = [&](int32_t n) {
        std::vector<int32_t> pixels;
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                pixels.push_back(tiles.getIndex(n, x, y));
            }
        }
        return pixels;
    };
    for (int32_t n = 0; n < 29; ++n) {
        const std::vector<int32_t> pixels = tile(n);
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](int32_t v) { return v != 0; }))
            << "tile " << n << " is empty";
        // Each tile is compared with every earlier one: 29 * 28 / 2 = 406 comparisons, with the
        // earlier tile rebuilt each time.
        for (int32_t m = 0; m < n; ++m) {
            EXPECT_NE(tile(m), pixels) << "tiles " << m << " and " << n << " are the same";
        }
    }

    const morv::tools::Bytes& bytes = *cartridge()->data->at("tiles.tsj");
    const json tsj = json::parse(bytes.begin(), bytes.end());
    EXPECT_EQ(tsj["type"], "tileset");
    EXPECT_EQ(tsj["name"], "tiles");
    EXPECT_EQ(tsj["image"], "tiles.png");
    EXPECT_EQ(tsj["tilewidth"], 8);
    EXPECT_EQ(tsj["tileheight"], 8);
    EXPECT_EQ(tsj["tilecount"], 29);
    // Integer division counts whole 8-pixel tiles only; since 29 is prime, the image must be 1
    // tile by 29 or 29 by 1, for example 232 by 8 pixels.
    EXPECT_EQ(tsj["imagewidth"].get<int>() / 8 * (tsj["imageheight"].get<int>() / 8), 29);
    std::set<int> walkable;
    for (const json& t : tsj["tiles"]) {
        for (const json& property : t["properties"]) {
            // Any record named "walkable" must be a bool set to true, so the set below holds
            // exactly the tile ids that carry the property.
            if (property["name"] == "walkable") {
                EXPECT_EQ(property["type"], "bool");
                EXPECT_EQ(property["value"], true);
                walkable.insert(t["id"].get<int>());
            }
        }
    }
    // Tile ids are zero-based within the tile set.
    EXPECT_EQ(walkable, (std::set<int>{13, 14}));
}

} // namespace
