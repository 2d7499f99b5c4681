// Texts drawn straight into a frame buffer against the same texts through
// seti: glyphs whose rectangles leave the sheet, fractional offsets and
// advances, line feeds, code units without a glyph, with and without a space
// glyph, colour maps, and every way of placing a text.

#include "morv/Font.h"

#include "morv/FrameBuffer.h"
#include "tests/support/TargetPair.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using morv::Font;
using test::Awkward;

Font randomFont(Awkward& a) {
    const int32_t w = a.integer(4, 20);
    const int32_t h = a.integer(4, 12);
    auto sheet = std::make_shared<morv::Sprite>(
        "font:t", w, h, 0, 0,
        morv::Sprite::Frames{morv::SpriteFrame(a.bytes(static_cast<size_t>(w * h)), 0)});
    Font::Characters characters;
    for (int32_t code = 'a'; code <= 'h'; ++code) {
        if (code == 'h' && a.chance(0.5)) {
            continue;
        }
        morv::FontGlyph g;
        g.x = a.integer(-2, w);
        g.y = a.integer(-2, h);
        g.width = a.integer(0, 6);
        g.height = a.integer(0, 6);
        g.xoffset = a.chance(0.3) ? a.real(-3, 3) : a.integer(-2, 2);
        g.yoffset = a.chance(0.3) ? a.real(-3, 3) : a.integer(-2, 2);
        g.xadvance = a.chance(0.2) ? a.real(-2, 8) : a.integer(0, 7);
        // 'h' stands in for the space, which glyph-less code units take.
        characters[code == 'h' ? 32 : code] = g;
    }
    return Font(a.chance(0.05) ? nullptr : sheet, 5, a.integer(-3, 9), characters);
}

std::u16string randomText(Awkward& a) {
    std::u16string text;
    for (int n = a.integer(0, 70); n > 0; --n) {
        const int32_t pick = a.integer(0, 11);
        text.push_back(pick < 8    ? static_cast<char16_t>('a' + pick)
                       : pick < 10 ? u'\n'
                                   : static_cast<char16_t>(a.integer(0x20, 0x4FF)));
    }
    return text;
}

TEST(FontFastPath, TextDrawsWhatSetiDraws) {
    for (const test::TargetSetup& setup : test::randomSetups(41, 600)) {
        SCOPED_TRACE(setup.describe());
        Awkward a(setup.seed);
        const Font font = randomFont(a);
        const std::u16string text = randomText(a);
        std::unique_ptr<morv::IndexMap> colors;
        if (a.chance(0.3)) {
            colors = std::make_unique<morv::IndexMap>();
            colors->set(a.integer(0, 28), a.chance(0.3) ? 0 : a.integer(1, 300));
        }
        const double x = a.real(-15, 25);
        const double y = a.real(-10, 20);
        const double pivotX = a.real(-1, 2);
        const double pivotY = a.real(-1, 2);
        const int way = a.integer(0, 2);
        test::TargetPair pair(setup);
        pair.draw([&](morv::Bitmap& target) {
            switch (way) {
            case 0:
                font.drawi(target, text, morv::toInt(x), morv::toInt(y), colors.get());
                break;
            case 1:
                font.draw(target, text, x, y, colors.get());
                break;
            default:
                font.draw_pivot(target, text, x, y, pivotX, pivotY, colors.get());
                break;
            }
        });
        EXPECT_TRUE(pair.same());
    }
}

// A round of the target's own runs between measuring and drawing: what it
// changes in the font is seen by the drawing, as through seti, a glyph
// taken away included.
TEST(FontFastPath, ARoundThatChangesTheGlyphsIsSeen) {
    Awkward a(42);
    Font font = randomFont(a);
    font.characters[32] = {2, 0, 2, 3, 0, 0, 2};
    test::TargetSetup setup;
    setup.width = 16;
    setup.height = 8;
    test::TargetPair pair(setup);
    pair.draw([&](morv::Bitmap& target) {
        font.characters['a'] = {0, 0, 3, 3, 0, 0, 4};
        font.characters['b'] = {0, 1, 3, 3, 0, 0, 4};
        target.setRound([&](double v) {
            font.characters.erase('a');
            font.characters['b'] = {1, 1, 2, 2, 1, 0, 1};
            return morv::toInt(v);
        });
        font.draw_pivot(target, u"abab", 8, 4);
    });
    EXPECT_TRUE(pair.same());
}

} // namespace
