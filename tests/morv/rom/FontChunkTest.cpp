/*
 * Tests decoding and encoding of font chunks in their two layouts. A glyph table (type 0) is a
 * list of eleven-byte records. A grid (type 1) cuts equal cells from a sheet sprite row by row,
 * one cell per character of its text. decode wraps a payload as a chunk named "f" and builds the
 * font with the given sheet, whose name takes the "font:" plus font-name form. Faulty payloads
 * must throw the quoted messages, while an unknown type yields no font.
 */
#include "morv/rom/FontChunk.h"

#include "morv/Font.h"
#include "morv/Sprite.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RomFixtures.h"

#include <gtest/gtest.h>

namespace {

using morv::FontGlyph;
using morv::rom::FontChunk;
using test::errorOf;
using test::rom::Bytes;
using test::rom::cat;

std::shared_ptr<morv::Sprite> sheet(int32_t width, int32_t height) {
    return std::make_shared<morv::Sprite>("font:f", width, height);
}

std::shared_ptr<morv::Font> decode(Bytes payload, std::shared_ptr<morv::Sprite> sprite) {
    return FontChunk::fromBytes(std::make_shared<Bytes>(std::move(payload)), "f").getFont(sprite);
}

// Layout: type 1, cell width, cell height, spacing, the text's byte length as two little-endian
// bytes, then the UTF-8 text. Each value is cast to a byte, and the callers here keep them below
// 256.
Bytes gridPayload(int32_t cellWidth, int32_t cellHeight, int32_t spacing, const std::string& text) {
    return cat({{0x01, static_cast<uint8_t>(cellWidth), static_cast<uint8_t>(cellHeight),
                 static_cast<uint8_t>(spacing), static_cast<uint8_t>(text.size()),
                 static_cast<uint8_t>(text.size() >> 8)},
                Bytes(text.begin(), text.end())});
}

void expectGlyph(const morv::Font& font, int32_t code, int32_t x, int32_t y, int32_t w, int32_t h,
                 double xoffset, double yoffset, double xadvance) {
    // ASSERT ends the helper when the glyph is missing, so at() below never throws out of the
    // test.
    ASSERT_EQ(font.characters.count(code), 1u) << code;
    const FontGlyph& g = font.characters.at(code);
    EXPECT_EQ(g.x, x) << code;
    EXPECT_EQ(g.y, y) << code;
    EXPECT_EQ(g.width, w) << code;
    EXPECT_EQ(g.height, h) << code;
    EXPECT_EQ(g.xoffset, xoffset) << code;
    EXPECT_EQ(g.yoffset, yoffset) << code;
    EXPECT_EQ(g.xadvance, xadvance) << code;
}

TEST(FontChunk, GlyphTableRecordsAreElevenBytes) {
    auto sprite = sheet(64, 64);
    // Header: type 0, base 6, line height 9, two records. The first record reads code 0x0041
    // ('A'), x 0x0110 and y 0x20. Then come one byte each for xoffset (0xFE, so -2 signed),
    // yoffset 3, xadvance 7, width 5 and height 8, for 2 + 2 + 2 + 5 = 11 bytes.
    auto font = decode(cat({{0x00, 0x06, 0x09, 0x02, 0x00},
                            {0x41, 0x00, 0x10, 0x01, 0x20, 0x00, 0xFE, 0x03, 0x07, 0x05, 0x08},
                            {0x1F, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x04, 0x04}}),
                       sprite);
    EXPECT_EQ(font->sprite, sprite);
    EXPECT_EQ(font->base, 6);
    EXPECT_EQ(font->lineHeight, 9);
    EXPECT_EQ(font->characters.size(), 2u);
    expectGlyph(*font, 'A', 0x110, 0x20, 5, 8, -2, 3, 7);
    expectGlyph(*font, 0x041F, 0, 0, 4, 4, 0, 0, 4); // Cyrillic "П"
    EXPECT_EQ(decode({0x00, 0x06, 0x09, 0x00, 0x00}, nullptr)->sprite, nullptr)
        << "a glyph table may go without its sheet";
}

TEST(FontChunk, GridCutsTheSheetRowByRow) {
    std::string text;
    for (int c = ' '; c < ' ' + 96; ++c) {
        text += static_cast<char>(c);
    }
    // 8 by 8 cells on a 128 by 48 sheet give 16 columns and 6 rows, exactly the 96 characters from
    // ' '.
    auto font = decode(gridPayload(8, 8, 1, text), sheet(128, 48));
    EXPECT_EQ(font->base, 8);
    EXPECT_EQ(font->lineHeight, 8);
    EXPECT_EQ(font->characters.size(), 96u);
    // Spacing adds to xadvance (8 + 1 = 9) but not to where cells sit; base and line height both
    // come from the cell height.
    expectGlyph(*font, ' ', 0, 0, 8, 8, 0, 0, 9);
    expectGlyph(*font, ' ' + 16, 0, 8, 8, 8, 0, 0, 9);
    // The last character is number 95: column 95 % 16 = 15 and row 95 / 16 = 5, so x = 15 * 8 =
    // 120 and y = 5 * 8 = 40.
    expectGlyph(*font, ' ' + 95, 120, 40, 8, 8, 0, 0, 9);
}

TEST(FontChunk, GridEdgeCases) {
    // 20 pixels of 8-pixel cells: 2 columns; the surplus character gets no glyph.
    auto font = decode(gridPayload(8, 8, 0, "abc"), sheet(20, 8));
    EXPECT_EQ(font->characters.size(), 2u);
    EXPECT_EQ(font->characters.count('c'), 0u);
    // Characters count UTF-16 code units: "Жa" is two.
    auto cyrillic = decode(gridPayload(4, 4, 0,
                                       "\xD0\x96"
                                       "a"),
                           sheet(8, 4));
    expectGlyph(*cyrillic, 0x0416, 0, 0, 4, 4, 0, 0, 4);
    expectGlyph(*cyrillic, 'a', 4, 0, 4, 4, 0, 0, 4);
    // A repeated character keeps its last cell.
    auto repeated = decode(gridPayload(4, 4, 0, "aa"), sheet(8, 4));
    expectGlyph(*repeated, 'a', 4, 0, 4, 4, 0, 0, 4);
}

TEST(FontChunk, FaultyFonts) {
    const struct {
        const char* font;
        Bytes payload;
        std::shared_ptr<morv::Sprite> sprite;
        const char* error;
    } cases[] = {
        {"grid cell width 0", gridPayload(0, 8, 0, "a"), sheet(8, 8),
         "Invalid font cell size 0 x 8 in font f"},
        {"grid cell height 0", gridPayload(8, 0, 0, "a"), sheet(8, 8),
         "Invalid font cell size 8 x 0 in font f"},
        {"grid without its sheet", gridPayload(8, 8, 0, "a"), nullptr,
         "Missing glyph sheet font:f for grid font f"},
        {"grid characters cut short",
         {0x01, 8, 8, 0, 0x05, 0x00, 'a', 'b'},
         sheet(8, 8),
         "Eof reading the characters (5 bytes) at offset 6 of the payload"},
        {"glyph records cut short", cat({{0x00, 1, 1, 0x02, 0x00}, Bytes(21)}), nullptr,
         "Eof reading the glyphs (22 bytes) at offset 5 of the payload"},
        {"no type", {}, nullptr, "Eof reading the font type at offset 0 of the payload"},
    };
    // Cut-short errors give the byte count needed. Five text bytes are due at offset 6, after the
    // six-byte grid header. Two records of 11, so 22 bytes, are due at offset 5, after the
    // five-byte table header.
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { decode(c.payload, c.sprite); }), c.error) << c.font;
    }
    // A type other than 0 or 1 is not an error: the decoder returns null instead of throwing.
    EXPECT_EQ(decode({0x02, 1, 2, 3}, sheet(8, 8)), nullptr) << "an unknown type yields no font";
}

TEST(FontChunk, EncodersRoundTrip) {
    morv::Font::Characters glyphs;
    glyphs['b'] = FontGlyph{300, 2, 3, 4, -5, 6, 7};
    glyphs['a'] = FontGlyph{1, 0, 2, 2, 0, 0, 3};
    // The encoder writes a five-byte header and one GLYPH_RECORD_BYTES record per glyph, so two
    // glyphs make 5 + 22 bytes, and the record for 'a' comes first.
    const FontChunk table = FontChunk::encode("t", morv::Font(nullptr, 4, 5, glyphs));
    EXPECT_EQ(table.data->size(), 5u + 2 * FontChunk::GLYPH_RECORD_BYTES);
    EXPECT_EQ((*table.data)[5], 'a') << "glyphs in code order";
    auto back = table.getFont(nullptr);
    EXPECT_EQ(back->lineHeight, 5);
    expectGlyph(*back, 'b', 300, 2, 3, 4, -5, 6, 7);

    // The grid encoder stores the single character 'Ж' (U+0416). Decoding with a 6 by 8 sheet
    // gives one cell at the origin and an xadvance of 6 + 1 = 7.
    auto grid = FontChunk::grid("g", 6, 8, 1, "\xD0\x96").getFont(sheet(6, 8));
    expectGlyph(*grid, 0x0416, 0, 0, 6, 8, 0, 0, 7);

    // An xadvance of 256 does not fit the one-byte field of a record, so encoding the whole font
    // throws "Overflow".
    glyphs['c'] = FontGlyph{0, 0, 1, 1, 0, 0, 256};
    EXPECT_EQ(errorOf([&] { FontChunk::encode("t", morv::Font(nullptr, 4, 5, glyphs)); }),
              "Overflow");
}

} // namespace
