/*
 * Pins down how FrameBuffer's seti places a value. The scroll offset is added first. Each axis
 * then either wraps modulo its size or clips. A mask bitmap can block the write at the final
 * position, and a value 0 is skipped when transparent. fill and clear write bytes directly past
 * all of that, while Paint::recti and copy go through seti and so scroll and wrap.
 */
#include "morv/FrameBuffer.h"

#include "morv/Paint.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

namespace {

using morv::FrameBuffer;
using test::grid;
using test::picture;

// Where one seti on a 256 x 240 frame buffer lands, if anywhere.
TEST(FrameBuffer, SetiScrollsWrapsAndClips) {
    // lands is the single pixel expected to differ from the fill of 9, and stored is what it then
    // holds.
    struct Case {
        int32_t scrollX, scrollY;
        bool wrapX, wrapY;
        int32_t x, y, value;
        bool transparent;
        std::optional<std::pair<int32_t, int32_t>> lands;
        int32_t stored;
    } cases[] = {
        {0, 0, true, false, -1, 0, 5, true, {{255, 0}}, 5},
        {0, 0, true, false, 256, 0, 5, true, {{0, 0}}, 5},
        {0, 0, true, false, -256, 0, 5, true, {{0, 0}}, 5},
        {0, 0, true, false, 512, 0, 5, true, {{0, 0}}, 5},
        {0, 0, true, false, -257, 3, 5, true, {{255, 3}}, 5},
        {0, 0, false, false, 256, 0, 5, true, std::nullopt, 0},
        {0, 0, false, false, -1, 0, 5, true, std::nullopt, 0},
        {10, 0, false, false, 250, 0, 5, true, std::nullopt, 0},
        {10, 0, true, false, 250, 0, 5, true, {{4, 0}}, 5},
        {10, 5, false, false, 1, 2, 5, true, {{11, 7}}, 5},
        {-3, 0, false, false, 2, 0, 5, true, std::nullopt, 0},
        {0, 0, false, true, 0, -1, 5, true, {{0, 239}}, 5},
        {0, 0, false, true, 0, 480, 5, true, {{0, 0}}, 5},
        {0, 0, true, false, 0, 240, 5, true, std::nullopt, 0}, // wrapX leaves y alone
        {0, 0, false, false, 3, 3, 0, false, {{3, 3}}, 0},
        {0, 0, false, false, 3, 3, 0, true, std::nullopt, 0},
        {0, 0, false, false, 3, 3, 300, true, {{3, 3}}, 44},
        {INT32_MAX, INT32_MAX, false, false, INT32_MAX, INT32_MAX, 5, true, std::nullopt, 0},
        {INT32_MAX, 0, true, false, INT32_MAX, 0, 5, true, {{(2LL * INT32_MAX) % 256, 0}}, 5},
        {INT32_MIN, 0, true, false, INT32_MIN, 0, 5, true, {{0, 0}}, 5},
    };
    // Worked cases: scrollX 10 with wrap puts x 250 at 260 mod 256 = 4. Value 300 is stored as 300
    // mod 256 = 44. INT32_MAX plus a scroll of INT32_MAX wraps to 254 without overflowing. Two
    // INT32_MIN sum to a multiple of 256, giving 0.
    for (const Case& c : cases) {
        FrameBuffer fb(256, 240);
        fb.fill(9);
        fb.scrollX = c.scrollX;
        fb.scrollY = c.scrollY;
        fb.wrapX = c.wrapX;
        fb.wrapY = c.wrapY;
        fb.seti(c.x, c.y, c.value, c.transparent);
        int changed = 0;
        for (int32_t y = 0; y < 240; ++y) {
            for (int32_t x = 0; x < 256; ++x) {
                if (fb.get(x, y) != 9) {
                    ++changed;
                    ASSERT_TRUE(c.lands.has_value()) << "write at " << c.x << ", " << c.y;
                    EXPECT_EQ(std::pair(x, y), *c.lands) << "write at " << c.x << ", " << c.y;
                    EXPECT_EQ(fb.get(x, y), c.stored);
                }
            }
        }
        // A second changed pixel, or one where none was expected, fails here.
        EXPECT_EQ(changed, c.lands.has_value() ? 1 : 0) << "write at " << c.x << ", " << c.y;
    }
}

TEST(FrameBuffer, MaskBlocksWhereItsByteIsZeroWithinItsOwnSize) {
    FrameBuffer fb(256, 240);
    // A new 8 x 8 mask holds zeros, so it blocks its whole area, while pixels beyond its size
    // pass: 100 - 64 = 36 are written.
    auto mask = std::make_shared<morv::Bitmap>(8, 8);
    fb.mask = mask;
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
            fb.seti(x, y, 1);
        }
    }
    int written = 0;
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
            const bool underMask = x < 8 && y < 8;
            EXPECT_EQ(fb.get(x, y), underMask ? 0 : 1) << x << ", " << y;
            written += fb.get(x, y);
        }
    }
    EXPECT_EQ(written, 100 - 64);

    // Setting one mask byte opens just that pixel.
    mask->seti(3, 2, 1);
    fb.seti(3, 2, 7);
    fb.seti(4, 2, 7);
    EXPECT_EQ(fb.get(3, 2), 7);
    EXPECT_EQ(fb.get(4, 2), 0);
}

TEST(FrameBuffer, MaskIsTestedAtTheScrolledAndWrappedPosition) {
    FrameBuffer fb(4, 2);
    // With scrollX 2 and wrap, x 3 lands on column 1, where the mask holds '.', so only that write
    // is blocked.
    fb.mask = std::make_shared<morv::Bitmap>(test::bitmap({"1.11"}));
    fb.scrollX = 2;
    fb.wrapX = true;
    for (int32_t x = 0; x < 4; ++x) {
        fb.seti(x, 0, 3);
        fb.seti(x, 1, 4); // below the mask: never masked
    }
    EXPECT_EQ(picture(fb), grid({"3.33", "4444"}));
}

TEST(FrameBuffer, FillAndClearIgnoreScrollWrapAndMask) {
    FrameBuffer fb(3, 2);
    fb.scrollX = 1;
    fb.wrapY = true;
    fb.mask = std::make_shared<morv::Bitmap>(3, 2);
    // clear() with no argument writes 1, and the all-zero mask blocks none of it.
    fb.clear();
    EXPECT_EQ(picture(fb), grid({"111", "111"}));
    fb.fill(5);
    EXPECT_EQ(picture(fb), grid({"555", "555"}));
    fb.clear(0);
    EXPECT_EQ(picture(fb), grid({"...", "..."}));
}

TEST(FrameBuffer, WrappingAnAxisOfSizeZeroRaisesAtTheFirstVisibleWrite) {
    FrameBuffer fb(0, 4);
    fb.wrapX = true;
    // A visible write, or 0 with transparent false, takes the modulo of the zero size and raises.
    fb.seti(1, 1, 0); // transparent: nothing to wrap
    EXPECT_MORV_ERROR(fb.seti(1, 1, 2), "Mod by 0 Error.");
    FrameBuffer tall(4, 0);
    tall.wrapY = true;
    EXPECT_MORV_ERROR(tall.seti(1, 1, 0, false), "Mod by 0 Error.");
    tall.wrapY = false;
    tall.seti(1, 1, 2); // no wrapping, simply dropped
}

TEST(FrameBuffer, DrawingThroughSetiScrollsAndWraps) {
    FrameBuffer fb(6, 4);
    fb.scrollX = 4;
    fb.scrollY = 1;
    fb.wrapX = true;
    // The rectangle's columns 0-2 scroll to 4-6, with 6 wrapping to 0, and its rows 0-1 scroll to
    // 1-2.
    morv::Paint::recti(fb, 0, 0, 3, 2, 2, 3);
    EXPECT_EQ(picture(fb), grid({"......", "2...22", "2...22", "......"}));

    // A copy left of the picture wraps into view.
    FrameBuffer wrapped(4, 1);
    wrapped.wrapX = true;
    // Columns -2 and -1 wrap to 2 and 3.
    wrapped.copy(test::bitmap({"123"}), -2, 0);
    EXPECT_EQ(picture(wrapped), grid({"3.12"}));

    // fill is not drawing: it writes the bytes directly.
    fb.fill(0);
    EXPECT_EQ(picture(fb), grid({"......", "......", "......", "......"}));
}

} // namespace
