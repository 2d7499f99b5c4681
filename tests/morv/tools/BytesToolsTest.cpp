/*
 * Tests getxy, setxy and copyRect on byte grids addressed as y * width + x, built with
 * test::pixels and compared as test::picture grids. getxy reads 0 and setxy does nothing outside
 * the buffer, while copyRect raises OutsideBounds for a row it cannot take.
 */
#include "morv/tools/BytesTools.h"

#include "tests/support/ExpectError.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using morv::tools::BytesTools;

TEST(BytesTools, GetxyReadsTheLinearPositionAndZeroOutside) {
    const std::vector<uint8_t> bytes = test::pixels({"123", "456"});
    // Width 3, x 1, y 1 gives index 4, the fifth cell.
    EXPECT_EQ(BytesTools::getxy(bytes, 3, 1, 1), 5);
    // Index 3 * 0 + 3 = 3 lands on the second row's first cell.
    EXPECT_EQ(BytesTools::getxy(bytes, 3, 3, 0), 4) << "x is not compared with the width";
    EXPECT_EQ(BytesTools::getxy(bytes, 3, 0, 2), 0);
    EXPECT_EQ(BytesTools::getxy(bytes, 3, -1, 0), 0);
    // The product would not fit in 32 bits; the expected result is still 0.
    EXPECT_EQ(BytesTools::getxy(bytes, INT32_MAX, INT32_MAX, INT32_MAX), 0);
}

TEST(BytesTools, SetxyStoresTheLowByteAndIgnoresPositionsOutside) {
    std::vector<uint8_t> bytes(6, 0);
    // Only the low byte of 300, 44, lands at index 5.
    BytesTools::setxy(bytes, 3, 2, 1, 300);
    BytesTools::setxy(bytes, 3, 3, 0, 1); // the next row's first cell
    // Each position falls before index 0 or at index 6 or beyond, so the buffer is left as it was.
    for (auto [x, y] : {std::pair{-1, 0}, {0, 2}, {6, 0}, {INT32_MIN, 0}, {0, INT32_MAX}}) {
        BytesTools::setxy(bytes, 3, x, y, 9);
    }
    EXPECT_EQ(test::picture(bytes, 3), test::grid({"...", "1.I"}));
}

TEST(BytesTools, CopyRectCopiesRowsOfCells) {
    const std::vector<uint8_t> bytes = test::pixels({"1234", "5678", "9abc"});
    // The 2 by 2 rectangle from x 1, y 1 in a 4-wide grid takes cells 5, 6, 9 and 10.
    EXPECT_EQ(test::picture(BytesTools::copyRect(bytes, 4, 1, 1, 2, 2), 2),
              test::grid({"67", "ab"}));
    // Two bytes per cell: a 4-byte row holds 2 cells.
    EXPECT_EQ(test::picture(BytesTools::copyRect(bytes, 2, 1, 0, 1, 3, 2), 2),
              test::grid({"34", "78", "bc"}));
    // A zero width or height yields an empty result without a check of the rows.
    EXPECT_TRUE(BytesTools::copyRect(bytes, 4, 0, 0, 2, 0).empty());
    EXPECT_TRUE(BytesTools::copyRect(bytes, 4, 0, 0, 0, 3).empty());
}

TEST(BytesTools, CopyRectRaisesForARowOutsideTheBuffer) {
    const std::vector<uint8_t> bytes(12, 1);
    // x 3 plus width 2 passes the row's end of 4; the next case asks for row 3 of a 3-row buffer.
    EXPECT_MORV_ERROR(BytesTools::copyRect(bytes, 4, 3, 2, 2, 1), "OutsideBounds");
    EXPECT_MORV_ERROR(BytesTools::copyRect(bytes, 4, 0, 2, 1, 2), "OutsideBounds");
    EXPECT_MORV_ERROR(BytesTools::copyRect(bytes, 4, -1, 0, 1, 1), "OutsideBounds");
    EXPECT_MORV_ERROR(BytesTools::copyRect(bytes, 4, 0, 0, -1, 1), "OutsideBounds");
    EXPECT_MORV_ERROR(BytesTools::copyRect(bytes, INT32_MAX, INT32_MAX, INT32_MAX, 1, 1),
                      "OutsideBounds");
    // A cell size of INT32_MAX makes the row's byte span far exceed the buffer.
    EXPECT_MORV_ERROR(BytesTools::copyRect(bytes, 4, 0, 0, 4, 1, INT32_MAX), "OutsideBounds");
}

} // namespace
