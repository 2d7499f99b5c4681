/*
 * Checks Sprite's storage and drawing routines against pictures of small bitmaps, where each digit
 * is a pixel value and a dot is 0. The renderer, Sprite::sprite, takes a SpriteOptions record; the
 * pivot, anchor and xy variants fill some of its fields before drawing. sprite_rect draws by
 * scaling and sprite_region by a plain rectangle copy. Source value 0 stays transparent in the
 * renderer but not in the region copy. The last test shows the renderer clipping before a
 * FrameBuffer's scroll while a font's glyphs do not.
 */
#include "morv/Sprite.h"

#include "morv/Entity.h"
#include "morv/Font.h"
#include "morv/FrameBuffer.h"
#include "morv/geom/Vec.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Picture.h"
#include "tests/support/RecordingBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using morv::Bitmap;
using morv::IndexMap;
using morv::Sprite;
using morv::SpriteOptions;
using test::grid;
using test::picture;
using test::pixels;

// A 4 x 2 sprite whose pixels name their source position; frame 1 is solid 9.
Sprite fourByTwo() {
    return Sprite("s", 4, 2, 0, 0,
                  {{pixels({"1234", "5678"}), 100}, {pixels({"9999", "9999"}), 100}});
}

// A frame must hold exactly width times height bytes, 8 here; the constructor rejects 7, and
// add_frame rejects 9 without adding it.
TEST(Sprite, FramesMustHoldWidthTimesHeightBytes) {
    EXPECT_MORV_ERROR(Sprite("s", 4, 2, 0, 0, {{std::vector<uint8_t>(7), 0}}),
                      "Invalid frame size");
    Sprite s("s", 4, 2);
    EXPECT_TRUE(s.frames().empty());
    s.add_frame(std::vector<uint8_t>(8, 1), 100);
    EXPECT_MORV_ERROR(s.add_frame(std::vector<uint8_t>(9, 1), 100), "Invalid frame size");
    ASSERT_EQ(s.frames().size(), 1u);
    EXPECT_EQ(s.frames()[0].duration, 100);
}

TEST(Sprite, StoresPositionAndReplacesAnimationsByName) {
    Sprite s("walker", 4, 2, 3, 4);
    EXPECT_EQ(s.name, "walker");
    EXPECT_EQ(s.x, 3.0);
    EXPECT_EQ(s.y, 4.0);
    // A second animation under the same name replaces the first rather than adding an entry.
    s.add_animation("walk", 0, 2, 0);
    s.add_animation("walk", 1, 3, 2);
    ASSERT_EQ(s.animations.size(), 1u);
    EXPECT_EQ(s.animations.at("walk").from, 1);
    EXPECT_EQ(s.animations.at("walk").direction, 2);
    EXPECT_EQ(s.animations.at("walk").name, "walk");
}

TEST(Sprite, GetReadsTheFrameAndZeroOutside) {
    Sprite s = fourByTwo();
    EXPECT_EQ(s.get(0, 0, 0), 1);
    EXPECT_EQ(s.get(0, 3, 1), 8);
    // x 4, y 0 lands on index 4 of the frame, the first pixel of row 1, while y 2, x -1 and frames
    // 2 and -1 all give 0.
    EXPECT_EQ(s.get(0, 4, 0), 5) << "x is not compared with the width";
    EXPECT_EQ(s.get(0, 0, 2), 0);
    EXPECT_EQ(s.get(0, -1, 0), 0);
    EXPECT_EQ(s.get(1, 0, 0), 9);
    EXPECT_EQ(s.get(2, 0, 0), 0) << "no such frame";
    EXPECT_EQ(s.get(-1, 0, 0), 0);
}

// The renderer's options, one case each, on a 10 x 3 bitmap.
TEST(SpriteRenderer, PlacesCropsRepeatsFlipsScrollsAndWraps) {
    // The left edge is x minus pivotX times the drawn width minus anchorX, so x 6, pivot 0.5 and
    // width 4 give 4, and anchorX 1 then gives 3; a negative anchorY moves down. Positions
    // truncate (5.9 becomes 5), a NaN x draws at 0, wrap takes positions modulo the bitmap (21, 7
    // becomes 1, 1), and scrollX shifts the source before flipX mirrors it, so scroll 1 then flip
    // turns 1234 into 1432.
    struct Case {
        const char* what;
        SpriteOptions options;
        std::string expected;
    } cases[] = {
        {"defaults", {}, grid({"1234......", "5678......", ".........."})},
        {"position", {.x = 5, .y = 1}, grid({"..........", ".....1234.", ".....5678."})},
        {"fractions truncate",
         {.x = 5.9, .y = 0.9},
         grid({".....1234.", ".....5678.", ".........."})},
        {"pivot of the drawn width",
         {.x = 6, .pivotX = 0.5},
         grid({"....1234..", "....5678..", ".........."})},
        {"anchor after the pivot",
         {.anchorX = 1, .x = 6, .pivotX = 0.5},
         grid({"...1234...", "...5678...", ".........."})},
        {"pivot without x", {.pivotX = 0.5}, grid({"34........", "78........", ".........."})},
        {"vertical pivot",
         {.y = 2, .pivotY = 0.5},
         grid({"..........", "1234......", "5678......"})},
        {"negative anchor moves down",
         {.anchorY = -1},
         grid({"..........", "1234......", "5678......"})},
        {"pivot of a repeated area",
         {.width = 8, .x = 5, .pivotX = 0.5},
         grid({".12341234.", ".56785678.", ".........."})},
        {"repeat", {.width = 8}, grid({"12341234..", "56785678..", ".........."})},
        {"repeat down", {.height = 3}, grid({"1234......", "5678......", "1234......"})},
        {"crop", {.width = 2}, grid({"12........", "56........", ".........."})},
        {"crop flipped",
         {.width = 2, .flipX = true},
         grid({"43........", "87........", ".........."})},
        {"flipX", {.flipX = true}, grid({"4321......", "8765......", ".........."})},
        {"flipY", {.flipY = true}, grid({"5678......", "1234......", ".........."})},
        {"scrollX 1", {.scrollX = 1}, grid({"2341......", "6785......", ".........."})},
        {"scrollX -1", {.scrollX = -1}, grid({"4123......", "8567......", ".........."})},
        {"scrollY 1", {.scrollY = 1}, grid({"5678......", "1234......", ".........."})},
        {"scroll then flip",
         {.flipX = true, .scrollX = 1},
         grid({"1432......", "5876......", ".........."})},
        {"dropped left", {.x = -1}, grid({"234.......", "678.......", ".........."})},
        {"wrapped left", {.wrap = true, .x = -1}, grid({"234......1", "678......5", ".........."})},
        {"wrapped right", {.wrap = true, .x = 8}, grid({"34......12", "78......56", ".........."})},
        {"wrapped up", {.wrap = true, .y = -1}, grid({"5678......", "..........", "1234......"})},
        {"wrapped far",
         {.wrap = true, .x = 21, .y = 7},
         grid({"..........", ".1234.....", ".5678....."})},
        {"frame 1", {.frame = 1, .width = 2}, grid({"99........", "99........", ".........."})},
        {"no such frame", {.frame = 2}, grid({"..........", "..........", ".........."})},
        {"empty area", {.width = 0.5}, grid({"..........", "..........", ".........."})},
        {"huge area, clipped", {.width = 1e12}, grid({"1234123412", "5678567856", ".........."})},
        {"NaN position", {.x = std::nan("")}, grid({"1234......", "5678......", ".........."})},
    };
    const Sprite s = fourByTwo();
    // Each case draws on a fresh all-zero bitmap; a width below the sprite's crops it, one above
    // repeats it from column 0, and 0.5 truncates to an empty area.
    for (const Case& c : cases) {
        Bitmap b(10, 3);
        Sprite::sprite(b, s, c.options);
        EXPECT_EQ(picture(b), c.expected) << c.what;
    }
}

TEST(SpriteRenderer, SourceZeroIsNeverDrawnWhateverTheColourMap) {
    // The map sends 0 to 5 and 2 to 0, yet only pixel 1 is written, as 7: source 0 is skipped
    // whatever its mapping, and so is any pixel mapped to 0.
    const Sprite s("s", 3, 1, 0, 0, {{pixels({"1.2"}), 0}});
    IndexMap colors;
    colors.set(0, 5);
    colors.set(1, 7);
    colors.set(2, 0);
    Bitmap b = test::bitmap({"333"});
    Sprite::sprite(b, s, {}, &colors);
    EXPECT_EQ(picture(b), grid({"733"})) << "0 stays transparent; a pixel mapped to 0 is not drawn";
}

TEST(SpriteRenderer, ZeroSizesRaiseModByZero) {
    const Sprite empty("e", 0, 2, 0, 0, {{{}, 0}});
    Bitmap b(4, 4);
    // A drawn width of 1 over a sprite 0 wide needs a column modulo 0, which raises the error;
    // with no options the drawn area is 0 wide and no pixel is processed.
    EXPECT_MORV_ERROR(Sprite::sprite(b, empty, {.width = 1}), "Mod by 0 Error.");
    Sprite::sprite(b, empty, {}); // a drawn area of 0 processes no pixel

    const Sprite s = fourByTwo();
    Bitmap none(0, 4);
    // With wrap the target column is taken modulo the bitmap width, 0 here; without wrap the pixel
    // is clipped instead, and an all-zero sprite never reaches the modulo.
    EXPECT_MORV_ERROR(Sprite::sprite(none, s, {.wrap = true}), "Mod by 0 Error.");
    Sprite::sprite(none, s, {});
    const Sprite clear("c", 2, 1, 0, 0, {{pixels({".."}), 0}});
    Sprite::sprite(none, clear, {.wrap = true}); // no non-zero pixel reached
}

TEST(SpriteRenderer, UsesTheBitmapsRound) {
    const Sprite s("s", 3, 3, 0, 0, {{pixels({"111", "111", "111"}), 0}});
    test::RecordingBitmap b(20, 20);
    // With the default truncation the same call starts at 8, as the next test shows.
    b.setRound([](double v) { return static_cast<int32_t>(std::floor(v + 0.5)); });
    Sprite::sprite_pivot_xy(b, s, 10, 10);
    ASSERT_FALSE(b.calls.empty());
    EXPECT_EQ(b.calls.front().x, 9) << "8.5 rounds to 9";
}

TEST(SpriteVariants, PivotXyCentresOnThePoint) {
    struct Case {
        int32_t size;
        int32_t first, last;
    } cases[] = {{4, 8, 11}, {3, 8, 10}}; // 10 - 1.5 = 8.5 truncates to 8
    // sprite_pivot_xy centres the sprite on the point: the first pixel is at 10 minus size / 2, so
    // size 4 gives 8..11.
    for (const Case& c : cases) {
        const Sprite s("s", c.size, c.size, 0, 0,
                       {{std::vector<uint8_t>(static_cast<size_t>(c.size * c.size), 1), 0}});
        test::RecordingBitmap b(20, 20);
        Sprite::sprite_pivot_xy(b, s, 10, 10);
        ASSERT_EQ(b.calls.size(), static_cast<size_t>(c.size * c.size));
        EXPECT_EQ(b.calls.front(), (test::SetiCall{c.first, c.first, 1, true}));
        EXPECT_EQ(b.calls.back(), (test::SetiCall{c.last, c.last, 1, true}));
    }
}

TEST(SpriteVariants, FillInTheCallersRecordAndKeepIt) {
    const Sprite s = fourByTwo();
    Bitmap b(10, 3);

    SpriteOptions pivot{.x = 6};
    Sprite::sprite_pivot(b, s, pivot);
    EXPECT_EQ(pivot.pivotX, 0.5);
    EXPECT_EQ(pivot.pivotY, 0.5);

    SpriteOptions placed{.flipX = true, .x = 1};
    // sprite_pivot_xy stores the point and the trailing pivots 0, 0 in placed and keeps its flipX,
    // so the plain sprite call below draws the same mirrored sprite at (2, 1).
    Sprite::sprite_pivot_xy(b, s, 2, 1, &placed, 0, 0);
    EXPECT_EQ(placed.x, 2.0);
    EXPECT_EQ(placed.y, 1.0);
    EXPECT_EQ(placed.pivotX, 0.0);
    Sprite::sprite(b.fill(0), s, placed);
    EXPECT_EQ(picture(b), grid({"..........", "..4321....", "..8765...."}))
        << "a reused record keeps what the variant set";

    SpriteOptions anchored{.x = 5};
    // anchorX 2 moves the drawing from the record's x of 5 left to column 3.
    Sprite::sprite_anchor_xy(b.fill(0), s, 1, 1, &anchored, 2, 0);
    EXPECT_EQ(anchored.x, 5.0) << "sprite_anchor_xy leaves x and y of a given record";
    EXPECT_EQ(anchored.anchorX, 2);
    EXPECT_EQ(picture(b), grid({"...1234...", "...5678...", ".........."}));

    // Without a record, the point (4, 1) is used and anchor 1 moves it to column 3.
    Sprite::sprite_anchor_xy(b.fill(0), s, 4, 1, nullptr, 1, 0);
    EXPECT_EQ(picture(b), grid({"..........", "...1234...", "...5678..."}));

    SpriteOptions record{.anchorX = 3};
    Sprite::sprite_anchor(b.fill(0), s, record, -1, 0);
    EXPECT_EQ(record.anchorX, -1);
    EXPECT_EQ(picture(b), grid({".1234.....", ".5678.....", ".........."}));
}

TEST(SpriteVariants, XyAndVectorForms) {
    const Sprite s = fourByTwo();
    Bitmap b(10, 3);
    Sprite::sprite_xy(b, s, 5, 1);
    EXPECT_EQ(picture(b), grid({"..........", ".....1234.", ".....5678."}));

    const SpriteOptions record{.x = 1};
    Sprite::sprite_xy(b.fill(0), s, 5, 5, &record);
    EXPECT_EQ(picture(b), grid({".1234.....", ".5678.....", ".........."}))
        << "with options, the record's own x and y";

    // sprite_pivot_v centres on the vector like sprite_pivot_xy: 4 - 2 = 2 and 1 - 1 = 0, then
    // flipY swaps the rows.
    Sprite::sprite_pivot_v(b.fill(0), s, morv::geom::Vec{4, 1}, {.flipY = true});
    EXPECT_EQ(picture(b), grid({"..5678....", "..1234....", ".........."}));
    Sprite::sprite_pivot_xy(b.fill(0), s, 4, 1, {.flipX = true}, 0, 0);
    EXPECT_EQ(picture(b), grid({"..........", "....4321..", "....8765.."}));
}

TEST(SpriteRect, ScalesByTheFractionOfTheTargetSize) {
    const Sprite s("s", 2, 2, 0, 0, {{pixels({"12", "3."}), 0}});
    Bitmap b = test::bitmap({"99999", "99999", "99999", "99999"});
    // The 2 x 2 source spread over 4 x 4 gives each pixel a 2 x 2 block; column 4 keeps its 9s.
    Sprite::sprite_rect(b, s, 0, 0, 4, 4);
    EXPECT_EQ(picture(b), grid({"11229", "11229", "33999", "33999"}))
        << "every pixel doubled; source 0 is not written";

    Bitmap narrow(5, 2);
    // Both drawn columns read source column 0, so each row repeats its first pixel and source
    // column 1 is not reached.
    Sprite::sprite_rect(narrow, s, 1, 0, 2.5, 2);
    EXPECT_EQ(picture(narrow), grid({".11..", ".33.."})) << "width 2.5 draws 2 columns";

    Bitmap none(5, 2);
    // A height of 0.5 covers no whole row, and the call with a trailing 3 also leaves the bitmap
    // untouched.
    Sprite::sprite_rect(none, s, 0, 0, 4, 0.5);
    Sprite::sprite_rect(none, s, 0, 0, 4, 4, 3);
    EXPECT_EQ(picture(none), grid({".....", "....."}));
}

TEST(SpriteRegion, CopiesARectangleAndMapsZeroToo) {
    const Sprite s("s", 3, 2, 0, 0, {{pixels({"1.2", "345"}), 0}});
    IndexMap zeroToFive;
    zeroToFive.set(0, 5);
    Bitmap b(5, 3);
    // Unlike the renderer, the region copy passes source 0 through the colour map, so the dot in
    // 1.2 lands as 5.
    Sprite::sprite_region(b, s, 0, 0, 3, 1, 1, 1, 0, &zeroToFive);
    EXPECT_EQ(picture(b), grid({".....", ".152.", "....."}));

    Bitmap wide(5, 1);
    // Starting at column 1 and 4 wide, the copy reads the dot and 2, then 3 and 4 from the next
    // row; the leading 0 is not written.
    Sprite::sprite_region(wide, s, 1, 0, 4, 1, 0, 0);
    EXPECT_EQ(picture(wide), grid({".234."})) << "columns past the width read the next row";

    Bitmap none(5, 1);
    Sprite::sprite_region(none, s, 0, 0, 3, 1, 0, 0, 1, &zeroToFive);
    EXPECT_EQ(picture(none), grid({"....."})) << "no such frame draws nothing";
}

// The sprite renderer drops targets outside the frame buffer before its
// scroll applies; glyphs, like copy, raster and Paint, go through seti as they are.
TEST(SpriteRenderer, ClipsBeforeTheFrameBufferScrollWhileFontsDoNot) {
    auto sheet = std::make_shared<Sprite>("font:t", 3, 1, 0, 0,
                                          std::vector<morv::SpriteFrame>{{pixels({"123"}), 0}});
    const morv::Font font(sheet, 1, 1, {{'a', {0, 0, 3, 1, 0, 0, 3}}});

    morv::FrameBuffer fb(6, 2);
    fb.scrollX = 2;
    // With scroll 2 the renderer drops column -1 first and shifts the rest to columns 2 and 3,
    // while the glyph keeps all three pixels and lands at 1..3.
    Sprite::sprite(fb, *sheet, {.x = -1});
    font.drawi(fb, u"a", -1, 1);
    EXPECT_EQ(picture(fb), grid({"..23..", ".123.."}));

    fb.fill(0);
    fb.scrollX = -2;
    // With scroll -2 the sprite's columns 6 and 7 fall outside before the scroll, leaving only 1
    // at column 3; the glyph's 5..7 shift to 3..5.
    Sprite::sprite(fb, *sheet, {.x = 5});
    font.drawi(fb, u"a", 5, 1);
    EXPECT_EQ(picture(fb), grid({"...1..", "...123"}));
}

} // namespace
