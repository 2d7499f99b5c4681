#pragma once

// Font: draws text by copying, for each character, one rectangle of a glyph
// sheet (frame 0 of a sprite) through the sprite region copy, and measures
// the box a text occupies. Texts are sequences of UTF-16 code units (see
// morv/tools/Utf16.h); glyphs are looked up by code unit, and a code unit
// without a glyph is drawn and measured as the space (32), or skipped without
// moving the pen when there is no space glyph either. "\n" returns the pen to
// the starting x one lineHeight lower. No kerning, wrapping or alignment
// beyond the pivot of draw_pivot.
//
// Glyph pixels go through the target's seti without clipping first, so a
// frame buffer may scroll or wrap them into view. A font without its glyph
// sheet draws nothing but measures and advances as usual.

#include "morv/Bitmap.h"
#include "morv/IndexMap.h"
#include "morv/Sprite.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace morv {

struct FontGlyph {
    // The glyph's rectangle on the sheet.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Where the rectangle's top-left is drawn, relative to the pen.
    double xoffset = 0;
    double yoffset = 0;
    // How far the pen moves right after the glyph.
    double xadvance = 0;
};

struct TextSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const TextSize&) const = default;
};

class Font {
public:
    // Character code (one UTF-16 code unit) -> glyph.
    using Characters = std::unordered_map<int32_t, FontGlyph>;

    Font(std::shared_ptr<Sprite> sprite, int32_t base, int32_t lineHeight, Characters characters)
        : sprite(std::move(sprite)), base(base), lineHeight(lineHeight),
          characters(std::move(characters)) {}

    // The glyph sheet; may be null.
    std::shared_ptr<Sprite> sprite;
    // Top of a line to its base line; kept, read by no drawing.
    int32_t base;
    int32_t lineHeight;
    Characters characters;

    // The glyph drawn for a code unit: its own, else the space's, else null.
    const FontGlyph* glyph(char16_t code) const;

    // Width: the largest sum of (truncated) advances over the lines; height:
    // lineHeight per line. A text ending in "\n" has an empty last line.
    TextSize measure(std::u16string_view text) const;

    // The text with its first pen position at (x, y).
    Bitmap& drawi(Bitmap& bitmap, std::u16string_view text, int32_t x, int32_t y,
                  const IndexMap* colorMap = nullptr) const;
    // drawi at the coordinates rounded by the bitmap's round, x first.
    Bitmap& draw(Bitmap& bitmap, std::u16string_view text, double x = 0, double y = 0,
                 const IndexMap* colorMap = nullptr) const;
    // The point (pivotX, pivotY) of the measured box lands on (x, y).
    Bitmap& draw_pivot(Bitmap& bitmap, std::u16string_view text, double x = 0, double y = 0,
                       double pivotX = 0.5, double pivotY = 0.5,
                       const IndexMap* colorMap = nullptr) const;

    static Bitmap& text(Bitmap& bitmap, const Font& font, std::u16string_view string, double x = 0,
                        double y = 0, const IndexMap* colorMap = nullptr) {
        return font.draw(bitmap, string, x, y, colorMap);
    }
    static Bitmap& text_pivot(Bitmap& bitmap, const Font& font, std::u16string_view string,
                              double x = 0, double y = 0, double pivotX = 0.5, double pivotY = 0.5,
                              const IndexMap* colorMap = nullptr) {
        return font.draw_pivot(bitmap, string, x, y, pivotX, pivotY, colorMap);
    }
};

} // namespace morv
