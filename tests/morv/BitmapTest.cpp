/*
 * Tests morv::Bitmap, a grid of bytes, through the test helpers. bitmap builds one from rows of
 * characters, picture and grid render rows the same way, '.' is 0 and other characters are hex
 * digits, so fill(14) shows as 'e'. The tests cover construction limits, seti, set and its
 * rounding function, get's linear addressing, copy with clipping and transparency, and raster with
 * offsets, row widths, line limits and colour maps.
 */
#include "morv/Bitmap.h"

#include "tests/support/ExpectError.h"
#include "tests/support/Picture.h"
#include "tests/support/RecordingBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using morv::Bitmap;
using test::grid;
using test::picture;

TEST(Bitmap, StartsCleared) {
    Bitmap b(3, 2);
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.height(), 2);
    EXPECT_EQ(picture(b), grid({"...", "..."}));
}

// Transparency skips only a whole value of 0. So 256 is written and stores its low byte 0, 300
// stores 300 - 256 = 44, and -1 stores 255.
TEST(Bitmap, SetiStoresTheLowByteUnlessTransparentZero) {
    struct Case {
        int32_t value;
        bool transparent;
        int32_t stored;
    } cases[] = {
        {0, true, 9},    // transparent 0 leaves the pixel
        {0, false, 0},   // opaque 0 writes
        {256, true, 0},  // the test looks at the whole integer
        {300, true, 44}, // low 8 bits
        {-1, true, 255}, {5, false, 5},
    };
    for (const Case& c : cases) {
        Bitmap b(2, 2);
        b.fill(9);
        b.seti(1, 1, c.value, c.transparent);
        EXPECT_EQ(b.get(1, 1), c.stored) << c.value << " transparent " << c.transparent;
        EXPECT_EQ(b.get(0, 0), 9);
    }
}

// Even extreme coordinates such as INT32_MIN and INT32_MAX are dropped without writing.
TEST(Bitmap, WritesOutsideAreDropped) {
    Bitmap b(3, 2);
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT32_MIN, INT32_MAX}}) {
        b.seti(x, y, 7);
    }
    EXPECT_EQ(picture(b), grid({"...", "..."}));
    EXPECT_TRUE(b.isInBounds(2, 1));
    EXPECT_FALSE(b.isInBounds(3, 1));
    EXPECT_FALSE(b.isInBounds(-1, 0));
}

// get reads index y * width + x of the data. So (-1, 1) reads index 2, which is '3', and (3, 0)
// reads index 3, which is '4'. Indexes below 0 or at 6 and beyond give 0.
TEST(Bitmap, GetReadsTheLinearPositionAndZeroOutsideTheData) {
    Bitmap b = test::bitmap({
        "123",
        "456",
    });
    EXPECT_EQ(b.get(2, 1), 6);
    EXPECT_EQ(b.get(-1, 1), 3) << "x and y are not tested separately";
    EXPECT_EQ(b.get(3, 0), 4);
    EXPECT_EQ(b.get(0, 2), 0);
    EXPECT_EQ(b.get(-1, 0), 0);
    EXPECT_EQ(b.get(INT32_MAX, INT32_MAX), 0);
}

// A zero or negative side gives empty data, and every write and read then does nothing or gives 0.
TEST(Bitmap, EmptySizesAcceptWritesAndChangeNothing) {
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {0, 0}}) {
        Bitmap b(w, h);
        EXPECT_TRUE(b.data().empty());
        b.seti(0, 0, 1);
        b.fill(3);
        EXPECT_FALSE(b.isInBounds(0, 0));
        EXPECT_EQ(b.get(0, 0), 0);
    }
}

// A width above 16384 is refused, and so is 16384 by 16384. 16384 by 1024 is allocated in full.
TEST(Bitmap, AbsurdSizesRaiseInsteadOfAllocating) {
    EXPECT_MORV_ERROR(Bitmap(16385, 1), "Invalid bitmap size: 16385 x 1");
    EXPECT_MORV_ERROR(Bitmap(16384, 16384), "Invalid bitmap size: 16384 x 16384");
    EXPECT_MORV_ERROR(Bitmap(INT32_MIN, INT32_MIN),
                      "Invalid bitmap size: -2147483648 x -2147483648");
    EXPECT_EQ(Bitmap(16384, 1024).data().size(), 16384u * 1024u);
}

TEST(Bitmap, FillWritesEveryByte) {
    Bitmap b(3, 2);
    b.fill(258);
    EXPECT_EQ(picture(b), grid({"222", "222"}));
    b.fill(0);
    EXPECT_EQ(picture(b), grid({"...", "..."}));
}

// (2.9, -0.5) truncates to (2, 0), and NaN x truncates to 0 so the 3 lands at (0, 1). A custom
// round is called for x, then y, and (0.5, 0.4) rounds to (1, 0).
TEST(Bitmap, SetRoundsTowardZeroXFirst) {
    Bitmap b(4, 2);
    b.set(2.9, -0.5, 1);
    b.set(-1.5, 0, 2); // -1 is outside
    b.set(std::nan(""), 1.99, 3);
    b.set(1e300, 1, 4); // saturates, outside
    EXPECT_EQ(picture(b), grid({"..1.", "3..."}));

    std::vector<double> seen;
    b.setRound([&seen](double v) {
        seen.push_back(v);
        return static_cast<int32_t>(std::floor(v + 0.5));
    });
    b.set(0.5, 0.4, 5);
    EXPECT_EQ(seen, (std::vector<double>{0.5, 0.4}));
    EXPECT_EQ(b.get(1, 0), 5);
}

// A null round fails only when set needs it. resetRound restores truncation, and a copied round
// function gives the other bitmap the same truncation.
TEST(Bitmap, NullRoundRaisesWhereUsedAndResetRestoresTheDefault) {
    Bitmap b(2, 2);
    b.setRound(nullptr);
    EXPECT_MORV_ERROR(b.set(0, 0, 1), "Null Function Pointer");
    EXPECT_FALSE(b.getRound());
    b.seti(0, 0, 1); // integer writes need no rounding
    b.resetRound();
    EXPECT_EQ(b.round(-2.9), -2);
    EXPECT_EQ(b.getRound()(2.9), 2);

    Bitmap other(2, 2);
    other.setRound(b.getRound());
    EXPECT_EQ(other.round(-0.7), 0);
}

// The moved-from bitmap has width 0, drops writes and reads 0.
TEST(Bitmap, MovedFromBitmapIsEmptyAndSafe) {
    Bitmap a(2, 2);
    a.fill(1);
    Bitmap b(std::move(a));
    EXPECT_EQ(b.get(1, 1), 1);
    EXPECT_EQ(a.width(), 0); // NOLINT(bugprone-use-after-move): the state is defined
    a.seti(1, 1, 3);
    EXPECT_EQ(a.get(1, 1), 0);
}

// copy -------------------------------------------------------------------

TEST(BitmapCopy, ClipsAtEveryEdgeAndKeepsTransparentPixels) {
    // With transparency, source 0 pixels leave the target's 14 ('e'). Without it they write 0. At
    // (-1, -1) only the source's lower right 2x2 lands.
    const Bitmap source = test::bitmap({
        "123",
        "4.6",
        "789",
    });
    struct Case {
        int32_t x, y;
        bool transparent;
        std::string expected;
    } cases[] = {
        {-1, -1, true, grid({"e6ee", "89ee", "eeee"})},
        {-1, -1, false, grid({".6ee", "89ee", "eeee"})},
        {0, 0, true, grid({"123e", "4e6e", "789e"})},
        {0, 0, false, grid({"123e", "4.6e", "789e"})},
        {2, 1, true, grid({"eeee", "ee12", "ee4e"})},
        {4, 0, true, grid({"eeee", "eeee", "eeee"})},
        {0, -3, true, grid({"eeee", "eeee", "eeee"})},
    };
    for (const Case& c : cases) {
        Bitmap target(4, 3);
        target.fill(14);
        target.copy(source, c.x, c.y, c.transparent);
        EXPECT_EQ(picture(target), c.expected) << "at " << c.x << ", " << c.y;
    }
}

// Placed at -3, the source ends exactly at column 0, so copy hands seti every column, all dropped.
// At -4 it makes no seti call. Transparency defaults to true.
TEST(BitmapCopy, HandsPositionsLeftOfTheTargetToSeti) {
    // x + 3 = 0 is not below 0, so the loops run over negative columns only.
    const Bitmap source = test::bitmap({"123"});
    test::RecordingBitmap target(4, 1);
    target.copy(source, -3, 0);
    EXPECT_EQ(target.calls,
              (std::vector<test::SetiCall>{{-3, 0, 1, true}, {-2, 0, 2, true}, {-1, 0, 3, true}}));
    EXPECT_EQ(picture(target), grid({"...."}));

    target.calls.clear();
    target.copy(source, -4, 0);
    EXPECT_TRUE(target.calls.empty());
}

// A source with no rows or no columns leads to no seti calls at all.
TEST(BitmapCopy, EmptySourceDrawsNothing) {
    test::RecordingBitmap target(4, 1);
    target.copy(Bitmap(3, 0), 0, 0);
    target.copy(Bitmap(0, 3), 0, 0);
    EXPECT_TRUE(target.calls.empty());
}

// raster -----------------------------------------------------------------

TEST(BitmapRaster, LaysBytesOutInRowsOfTheGivenWidth) {
    // The line limit 2.5 draws three rows, so a fraction counts as a row. A width of 0 makes one
    // endless row: offset 8 puts "89ab" on row 3. Offset -2 reads two zeros before byte 0. Offset
    // 12, past the last byte, leaves the picture blank.
    const std::vector<uint8_t> bytes = test::pixels({"1234", "5.67", "89ab"});
    struct Case {
        int32_t x, y;
        int64_t offset;
        int32_t width;
        std::optional<double> lines;
        std::string expected;
    } cases[] = {
        {0, 0, 0, 4, 2.0, grid({"1234.", "5.67.", ".....", "....."})},
        {0, 0, 0, 4, std::nullopt, grid({"1234.", "5.67.", "89ab.", "....."})},
        {0, 0, 0, 4, 2.5, grid({"1234.", "5.67.", "89ab.", "....."})},
        {1, 1, 0, 4, 0.0, grid({".....", ".....", ".....", "....."})},
        {1, 1, 6, 3, std::nullopt, grid({".....", ".678.", ".9ab.", "....."})},
        {-2, 0, 0, 5, std::nullopt, grid({"345..", "789..", ".....", "....."})},
        {0, 3, 8, 0, std::nullopt, grid({".....", ".....", ".....", "89ab."})},
        {0, 0, -2, 3, std::nullopt, grid({"..1..", "234..", "5.6..", "789.."})},
        {0, 0, 12, 4, std::nullopt, grid({".....", ".....", ".....", "....."})},
    };
    for (const Case& c : cases) {
        Bitmap b(5, 4);
        b.raster(c.x, c.y, bytes, c.offset, c.width, c.lines);
        EXPECT_EQ(picture(b), c.expected)
            << "offset " << c.offset << " width " << c.width << " at " << c.x << ", " << c.y;
    }
}

// With offset -1 and width 2, row 0 reads the position before the buffer, then '1'. Row 1 reads
// '2' and a stored 0, which also maps to 7. Row 2 reads 3, mapped to 0. Its second column lies
// past the last byte and keeps 14, although the position before the buffer was read as 0. Bytes
// with no mapping, such as 1 and 2, are drawn unchanged.
TEST(BitmapRaster, ColorMapReplacesBytesZeroIncluded) {
    const std::vector<uint8_t> bytes = test::pixels({"12", ".3"});
    morv::IndexMap map;
    map.set(0, 7);
    map.set(3, 0);
    Bitmap b(3, 3);
    b.fill(14);
    b.raster(0, 0, bytes, -1, 2, std::nullopt, &map);
    EXPECT_EQ(picture(b), grid({
                              "71e", // the position before the buffer reads 0, mapped to 7
                              "27e",
                              "eee", // 3 maps to 0, which is not written
                          }));
}

} // namespace
