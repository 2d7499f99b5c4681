#pragma once

// FontChunk (kind 4): a type byte, then by type
//   0, glyph table: base (u8), lineHeight (u8), count G (u16), G glyph records
//      of 11 bytes: id, x, y (u16 each), xoffset, yoffset (s8 each), xadvance,
//      width, height (u8 each);
//   1, grid: cellWidth, cellHeight, spacing (u8 each), then the characters
//      (u16 byte length, UTF-8). The glyph sheet is cut into cells row by row
//      from the top left; cell n shows the n-th UTF-16 code unit.
// A font named N takes its glyph sheet from the sprite "font:" + N.

#include "morv/rom/AssetBudget.h"
#include "morv/rom/RomChunk.h"

#include <string_view>

namespace morv {
class Font;
class Sprite;
} // namespace morv

namespace morv::rom {

class FontChunk : public RomChunk {
public:
    static constexpr int32_t GLYPH_TABLE = 0;
    static constexpr int32_t GRID = 1;
    static constexpr size_t GLYPH_RECORD_BYTES = 11;
    static constexpr const char* SHEET_PREFIX = "font:";

    FontChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(FONT, std::move(name), std::move(data)) {}

    // A font chunk of a payload held in memory.
    static FontChunk fromBytes(std::shared_ptr<tools::Bytes> bytes, std::string name) {
        return FontChunk(std::move(name), std::move(bytes));
    }

    // The font on the glyph sheet `sprite`; null for a type other than 0 or
    // 1. A glyph table may go without its sheet (it is only stored). A grid
    // needs it and cells of at least 1 x 1: "Missing glyph sheet font:N for
    // grid font N" and "Invalid font cell size W x H in font N" otherwise (N
    // as morv::tools::printable shows the name).
    // The glyphs are charged to budget before they are built.
    std::shared_ptr<Font> getFont(const std::shared_ptr<Sprite>& sprite, AssetBudget& budget) const;
    std::shared_ptr<Font> getFont(const std::shared_ptr<Sprite>& sprite) const {
        AssetBudget own;
        return getFont(sprite, own);
    }

    // A glyph table of the font's base, line height and glyphs, in code
    // order; offsets and advances are stored truncated to whole pixels.
    // More than 65535 glyphs raise "Too many glyphs in font N (G, at most
    // 65535)"; values outside their fields "Overflow".
    static FontChunk encode(std::string name, const Font& font);
    // A grid font; characters in UTF-8, at most 65535 bytes ("Too many
    // characters in font N (B bytes, at most 65535)").
    static FontChunk grid(std::string name, int32_t cellWidth, int32_t cellHeight, int32_t spacing,
                          std::string_view characters);
};

} // namespace morv::rom
