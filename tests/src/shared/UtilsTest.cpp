/*
 * Checks Utils::text_shadow by drawing a one-glyph font into small frame buffers and comparing
 * each buffer's picture with a grid of colour indices, where '.' is a pixel left untouched. The
 * first test fixes where the text and its shadow land. The second shows that a pivot moves both by
 * the same amount, and that a colour map recolours only the text.
 */
#include "src/shared/Utils.h"

#include "morv/Font.h"
#include "morv/FrameBuffer.h"
#include "morv/IndexMap.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using test::grid;
using test::picture;

// One glyph 'a' of 2 x 2 pixels ("5." over "67") advancing by 3, lines 2 high.
morv::Font tinyFont() {
    auto sheet = std::make_shared<morv::Sprite>(
        "font:t", 2, 2, 0, 0, std::vector<morv::SpriteFrame>{{test::pixels({"5.", "67"}), 0}});
    return morv::Font(sheet, 2, 2, {{'a', morv::FontGlyph{0, 0, 2, 2, 0, 0, 3}}});
}

TEST(UtilsTest, ShadowIsTheTextOneRightAndOneDownInColourOneUnderTheText) {
    morv::FrameBuffer fb(6, 4);
    // Glyph pixels "5." over "67" drawn at (1, 1) give shadow pixels at (2, 2), (2, 3) and (3, 3).
    // The text is drawn after its shadow, so the 6 covers the shadow at (2, 2) and only the lower
    // two shadow pixels show.
    Utils::text_shadow(fb, tinyFont(), u"a", 1, 1);
    EXPECT_EQ(picture(fb), grid({
                               "......",
                               ".5....",
                               ".67...",
                               "..11..",
                           }));
}

TEST(UtilsTest, PivotPlacesShadowAndTextAlikeAndTheColourMapAppliesToTheTextOnly) {
    morv::FrameBuffer fb(8, 5);
    morv::IndexMap map;
    map.set(5, 9);
    // "aa" measures 6 x 2: the pivot (0.5, 1) puts its top-left at (4 - 3, 4 - 2).
    Utils::text_shadow(fb, tinyFont(), u"aa", 4, 4, 0.5, 1, &map);
    // The map turns 5 into 9 in the text. The 6 and 7 have no entry and stay, and the shadow stays
    // colour 1.
    EXPECT_EQ(picture(fb), grid({
                               "........",
                               "........",
                               ".9..9...",
                               ".67.67..",
                               "..11.11.",
                           }));
}

} // namespace
