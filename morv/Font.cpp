#include "morv/Font.h"

#include "morv/Arith.h"
#include "morv/DirectTarget.h"
#include "morv/RegionCopy.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace morv {

namespace {

constexpr char16_t LINE_FEED = u'\n';
constexpr int32_t SPACE = 32;
// Texts up to this long have their glyphs looked up once by draw_pivot.
constexpr size_t LOOKED_UP_ONCE = 64;

// toInt(pen + by). Glyph offsets and advances are mostly whole numbers: then
// the sum is exact in integers, and the pen's chain from glyph to glyph stays
// out of floating point.
int32_t moved(int32_t pen, double by) {
    if (by >= -2147483648.0 && by <= 2147483647.0 && by == std::trunc(by)) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(pen + static_cast<int64_t>(by), INT32_MIN, INT32_MAX));
    }
    return toInt(pen + by);
}

// measure, with glyphOf(i, code) giving the glyph of the code unit at i.
template <class GlyphOf>
TextSize measureText(const Font& font, std::u16string_view text, GlyphOf glyphOf) {
    // Sums saturate instead of overflowing.
    int32_t width = 0;
    int64_t lines = 1;
    int32_t sum = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t code = text[i];
        if (code == LINE_FEED) {
            width = std::max(width, sum);
            sum = 0;
            ++lines;
            continue;
        }
        if (const FontGlyph* g = glyphOf(i, code)) {
            sum = moved(sum, g->xadvance);
        }
    }
    width = std::max(width, sum);
    return TextSize{width, toInt(static_cast<double>(lines) * font.lineHeight)};
}

// drawi, with glyphOf as for measureText.
template <class GlyphOf>
void drawText(const Font& font, Bitmap& bitmap, std::u16string_view text, int32_t x, int32_t y,
              const IndexMap* colorMap, GlyphOf glyphOf) {
    // Held for the call: a seti override could replace the sheet.
    const std::shared_ptr<const Sprite> sheet = font.sprite;
    // Without a seti override the target is taken once for the whole text.
    const SpriteFrame* frame = sheet ? sheet->frame(0) : nullptr;
    const DirectTarget direct = frame ? DirectTarget::of(bitmap) : DirectTarget();
    int32_t penX = x;
    int32_t penY = y;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t code = text[i];
        if (code == LINE_FEED) {
            penX = x;
            penY = toInt(static_cast<double>(penY) + font.lineHeight);
            continue;
        }
        const FontGlyph* g = glyphOf(i, code);
        if (!g) {
            continue;
        }
        if (direct) {
            copyRegion(direct, *frame, sheet->width(), g->x, g->y, g->width, g->height,
                       moved(penX, g->xoffset), moved(penY, g->yoffset), colorMap);
        } else if (sheet) {
            Sprite::sprite_region(bitmap, *sheet, g->x, g->y, g->width, g->height,
                                  moved(penX, g->xoffset), moved(penY, g->yoffset), 0, colorMap);
        }
        penX = moved(penX, g->xadvance);
    }
}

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
    return measureText(*this, text, [this](size_t, char16_t code) { return glyph(code); });
}

Bitmap& Font::drawi(Bitmap& bitmap, std::u16string_view text, int32_t x, int32_t y,
                    const IndexMap* colorMap) const {
    drawText(*this, bitmap, text, x, y, colorMap,
             [this](size_t, char16_t code) { return glyph(code); });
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
    // Where neither a seti nor a round of the target's own can run between
    // measuring and drawing (and change the characters), each glyph is
    // looked up once for both.
    std::array<const FontGlyph*, LOOKED_UP_ONCE> glyphs;
    const bool once =
        text.size() <= LOOKED_UP_ONCE && bitmap.hasDefaultRound() && DirectTarget::of(bitmap);
    if (once) {
        for (size_t i = 0; i < text.size(); ++i) {
            glyphs[i] = text[i] == LINE_FEED ? nullptr : glyph(text[i]);
        }
    }
    auto glyphOf = [&](size_t i, char16_t code) { return once ? glyphs[i] : glyph(code); };
    const TextSize box = measureText(*this, text, glyphOf);
    const double left = x - pivotX * box.width;
    const double top = y - pivotY * box.height;
    const int32_t px = bitmap.round(left);
    const int32_t py = bitmap.round(top);
    drawText(*this, bitmap, text, px, py, colorMap, glyphOf);
    return bitmap;
}

} // namespace morv
