#include "morv/Font.h"

#include "morv/Arith.h"

#include <algorithm>

namespace morv {

namespace {

constexpr char16_t LINE_FEED = u'\n';
constexpr int32_t SPACE = 32;

} // namespace

const FontGlyph* Font::glyph(char16_t code) const {
    if (auto it = characters.find(code); it != characters.end()) {
        return &it->second;
    }
    if (auto it = characters.find(SPACE); it != characters.end()) {
        return &it->second;
    }
    return nullptr;
}

TextSize Font::measure(std::u16string_view text) const {
    // Sums saturate instead of overflowing.
    int32_t width = 0;
    int64_t lines = 1;
    int32_t sum = 0;
    for (char16_t code : text) {
        if (code == LINE_FEED) {
            width = std::max(width, sum);
            sum = 0;
            ++lines;
            continue;
        }
        if (const FontGlyph* g = glyph(code)) {
            sum = toInt(static_cast<double>(sum) + g->xadvance);
        }
    }
    width = std::max(width, sum);
    return TextSize{width, toInt(static_cast<double>(lines) * lineHeight)};
}

Bitmap& Font::drawi(Bitmap& bitmap, std::u16string_view text, int32_t x, int32_t y,
                    const IndexMap* colorMap) const {
    // Held for the call: a seti override could replace the sheet.
    const std::shared_ptr<const Sprite> sheet = sprite;
    int32_t penX = x;
    int32_t penY = y;
    for (char16_t code : text) {
        if (code == LINE_FEED) {
            penX = x;
            penY = toInt(static_cast<double>(penY) + lineHeight);
            continue;
        }
        const FontGlyph* g = glyph(code);
        if (!g) {
            continue;
        }
        if (sheet) {
            Sprite::sprite_region(bitmap, *sheet, g->x, g->y, g->width, g->height,
                                  toInt(penX + g->xoffset), toInt(penY + g->yoffset), 0, colorMap);
        }
        penX = toInt(penX + g->xadvance);
    }
    return bitmap;
}

Bitmap& Font::draw(Bitmap& bitmap, std::u16string_view text, double x, double y,
                   const IndexMap* colorMap) const {
    const int32_t px = bitmap.round(x);
    const int32_t py = bitmap.round(y);
    return drawi(bitmap, text, px, py, colorMap);
}

Bitmap& Font::draw_pivot(Bitmap& bitmap, std::u16string_view text, double x, double y,
                         double pivotX, double pivotY, const IndexMap* colorMap) const {
    const TextSize box = measure(text);
    const double left = x - pivotX * box.width;
    const double top = y - pivotY * box.height;
    const int32_t px = bitmap.round(left);
    const int32_t py = bitmap.round(top);
    return drawi(bitmap, text, px, py, colorMap);
}

} // namespace morv
