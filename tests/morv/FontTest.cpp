/*
 * Pins down how Font measures UTF-16 text and draws it through a Bitmap's seti. Tiny glyph sheets
 * are built from picture rows, and each test compares either the resulting picture or the seti
 * calls a RecordingBitmap saw. A measure is the widest line's summed advances by one line height
 * per line. Drawing moves a pen by each advance, breaks at line feeds, falls back to the space
 * glyph, and rounds or pivots fractional positions before placing glyphs.
 */
#include "morv/Font.h"

#include "morv/FrameBuffer.h"
#include "morv/tools/Utf16.h"
#include "tests/support/Picture.h"
#include "tests/support/RecordingBitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using morv::Bitmap;
using morv::Font;
using morv::FontGlyph;
using morv::IndexMap;
using morv::Sprite;
using morv::TextSize;
using test::grid;
using test::picture;
using test::pixels;

// Width is taken from the first row alone and height from the row count, so the row list must not
// be empty.
std::shared_ptr<Sprite> sheet(std::initializer_list<std::string_view> rows) {
    const auto width = static_cast<int32_t>(rows.begin()->size());
    const auto height = static_cast<int32_t>(rows.size());
    return std::make_shared<Sprite>("font:t", width, height, 0, 0,
                                    std::vector<morv::SpriteFrame>{{pixels(rows), 0}});
}

// Glyphs of 2 x 2 pixels that advance by 3, on lines 3 high: 'a' is "1." over
// ".1", 'b' solid 2, the space blank, 'Д' solid 4, and '\n' has a glyph that
// must never be drawn.
Font smallFont(bool withSpace = true) {
    // The line feed's glyph reuses the solid rectangle of 'b', so a drawn line feed would show as
    // a stray block of 2s.
    Font::Characters chars{
        {'a', FontGlyph{0, 0, 2, 2, 0, 0, 3}},
        {'b', FontGlyph{2, 0, 2, 2, 0, 0, 3}},
        {0x0414, FontGlyph{6, 0, 2, 2, 0, 0, 3}},
        {'\n', FontGlyph{2, 0, 2, 2, 0, 0, 3}},
    };
    if (withSpace) {
        chars.emplace(' ', FontGlyph{4, 0, 2, 2, 0, 0, 3});
    }
    // Sheet columns 0-1 hold 'a', 2-3 'b', 4-5 the blank space and 6-7 'Д'.
    return Font(sheet({"1.22..44", ".122..44"}), 2, 3, std::move(chars));
}

// Glyphs that advance by 5 on lines 8 high.
Font fiveWide(bool withSpace) {
    Font::Characters chars{{'a', {0, 0, 1, 1, 0, 0, 5}},
                           {'b', {0, 0, 1, 1, 0, 0, 5}},
                           {'c', {0, 0, 1, 1, 0, 0, 5}},
                           {'d', {0, 0, 1, 1, 0, 0, 5}},
                           {'e', {0, 0, 1, 1, 0, 0, 5.9}}};
    if (withSpace) {
        chars.emplace(' ', FontGlyph{0, 0, 1, 1, 0, 0, 5});
    }
    return Font(sheet({"1"}), 8, 8, std::move(chars));
}

TEST(Font, MeasureSumsAdvancesPerLine) {
    struct Case {
        std::u16string text;
        bool withSpace;
        TextSize size;
    } cases[] = {
        {u"ab\ncde", true, {15, 16}},
        {u"", true, {0, 8}},
        {u"ab\n", true, {10, 16}},
        {u"\n\n", true, {0, 24}},
        // A missing glyph measures as the space, or not at all without one.
        {u"a?b", true, {15, 8}},
        {u"a?b", false, {10, 8}},
        // Each sum truncated: 5.9 -> 5, then 10.9 -> 10.
        {u"ee", true, {10, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fiveWide(c.withSpace).measure(c.text), c.size)
            << morv::tools::toUtf8(c.text) << (c.withSpace ? "" : " without a space glyph");
    }
}

TEST(Font, DrawiAdvancesThePenAndBreaksLines) {
    const Font font = smallFont();
    Bitmap b(9, 9);
    // The pen starts at (1, 1): 'a' fills columns 1-2 and 'b' 4-5. The line feed returns x to 1
    // and adds the line height, so y = 4. Then 'b' sits at column 1, the blank space advances the
    // pen, and 'a' lands at column 7.
    font.drawi(b, u"ab\nb a", 1, 1);
    EXPECT_EQ(picture(b), grid({
                              ".........",
                              ".1..22...",
                              "..1.22...",
                              ".........",
                              ".22....1.",
                              ".22.....1",
                              ".........",
                              ".........",
                              ".........",
                          }));
}

TEST(Font, MissingGlyphsDrawAsSpaceOrAreSkipped) {
    Bitmap spaced(9, 2);
    // The unknown '?' draws the blank space glyph and advances 3, so the second 'a' starts at x =
    // 6; without a space glyph it starts at 3.
    smallFont(true).drawi(spaced, u"a?a", 0, 0);
    EXPECT_EQ(picture(spaced), grid({"1.....1..", ".1.....1."}));

    Bitmap skipped(9, 2);
    smallFont(false).drawi(skipped, u"a?a", 0, 0);
    EXPECT_EQ(picture(skipped), grid({"1..1.....", ".1..1...."})) << "the pen does not move";
}

TEST(Font, LooksGlyphsUpByUtf16CodeUnit) {
    Bitmap b(6, 2);
    // 'Д' is the single code unit 0x0414, found directly in the character map.
    smallFont().drawi(b, morv::tools::toUtf16("Дa"), 0, 0);
    EXPECT_EQ(picture(b), grid({"44.1..", "44..1."}));
}

TEST(Font, DrawRoundsWithTheBitmapsRound) {
    test::RecordingBitmap b(20, 20);
    // 2.9 becomes 2 and -0.5 becomes 0; the first call is the glyph pixel at sheet (0, 0).
    smallFont().draw(b, u"a", 2.9, -0.5);
    ASSERT_FALSE(b.calls.empty());
    EXPECT_EQ(b.calls.front().x, 2);
    EXPECT_EQ(b.calls.front().y, 0);
}

// The first seti of a glyph whose sheet pixel (0, 0) is set is the pen position.
TEST(Font, DrawPivotPlacesTheMeasuredBox) {
    struct Case {
        double x, y, pivotX, pivotY;
        int32_t penX, penY;
    } cases[] = {
        {10, 10, 0.5, 0.5, 2, 6}, // box 15 x 8: corner (2.5, 6)
        {5, 4, 0.5, 0.5, -2, 0},  // corner (-2.5, 0): truncated toward zero
        {10, 10, 0, 0, 10, 10},
        {10, 10, 1, 1, -5, 2},
    };
    const Font font = fiveWide(true);
    for (const Case& c : cases) {
        test::RecordingBitmap b(30, 30);
        // The pen corner is the position minus pivot times the measured box, so pivot (1, 1) from
        // (10, 10) with a 15 x 8 box gives (-5, 2).
        font.draw_pivot(b, u"abc", c.x, c.y, c.pivotX, c.pivotY);
        ASSERT_EQ(b.calls.size(), 3u);
        EXPECT_EQ(b.calls.front().x, c.penX) << c.x << ", " << c.pivotX;
        EXPECT_EQ(b.calls.front().y, c.penY) << c.y << ", " << c.pivotY;
    }
    test::RecordingBitmap pivoted(30, 30);
    test::RecordingBitmap drawn(30, 30);
    Font::text_pivot(pivoted, font, u"ab\nc", 3.5, 4.5, 0, 0);
    Font::text(drawn, font, u"ab\nc", 3.5, 4.5);
    EXPECT_EQ(pivoted.calls, drawn.calls) << "pivot (0, 0) draws where draw does";
}

TEST(Font, OffsetsAreAddedToThePenAndNotClippedBeforeSeti) {
    // One 2 x 1 glyph with x offset -1: sheet column 0 goes to x = -1 and column 1 to x = 0.
    const Font font(sheet({"12"}), 1, 1, {{'a', {0, 0, 2, 1, -1, 0, 2}}});
    Bitmap plain(3, 1);
    font.drawi(plain, u"a", 0, 0);
    EXPECT_EQ(picture(plain), grid({"2.."})) << "the first column falls outside";

    morv::FrameBuffer fb(3, 1);
    fb.wrapX = true;
    font.drawi(fb, u"a", 0, 0);
    EXPECT_EQ(picture(fb), grid({"2.1"})) << "a frame buffer wraps it into view";
}

TEST(Font, ColourMapAppliesToWholeGlyphRegions) {
    const Font font = smallFont();
    IndexMap zeroToSeven;
    // Mapping 0 to 7 makes the glyph's empty pixels visible, so its whole 2 x 2 region shows.
    zeroToSeven.set(0, 7);
    Bitmap painted(4, 2);
    font.drawi(painted, u"a", 0, 0, &zeroToSeven);
    EXPECT_EQ(picture(painted), grid({"17..", "71.."}));

    IndexMap hidden;
    // Mapping the only set colour to 0 leaves nothing drawn, as 0 is not written.
    hidden.set(1, 0);
    Bitmap invisible(4, 2);
    font.drawi(invisible, u"a", 0, 0, &hidden);
    EXPECT_EQ(picture(invisible), grid({"....", "...."}));
}

TEST(Font, WithoutAGlyphSheetDrawsNothingButStillMeasures) {
    Font font = smallFont();
    font.sprite = nullptr;
    test::RecordingBitmap b(4, 4);
    font.draw_pivot(b, u"ab\na", 2, 2);
    EXPECT_TRUE(b.calls.empty());
    // Measuring needs no sheet: "ab" is 3 + 3 = 6 wide, and two lines of 3 make 6 high.
    EXPECT_EQ(font.measure(u"ab\na"), (TextSize{6, 6}));
}

} // namespace
