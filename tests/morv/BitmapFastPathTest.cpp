// Bitmap::raster writing rows straight into a frame buffer against the same
// bytes through seti: offsets before and past the bytes, row widths of 0 and
// less (one endless row), line limits of every kind, colour maps that map 0.

#include "morv/Bitmap.h"

#include "morv/FrameBuffer.h"
#include "tests/support/TargetPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using test::Awkward;

TEST(BitmapFastPath, RasterDrawsWhatSetiDraws) {
    const std::optional<double> LINES[] = {std::nullopt,
                                           0.0,
                                           -1.0,
                                           0.5,
                                           1.0,
                                           2.5,
                                           3.0,
                                           1e9,
                                           std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity()};
    for (const test::TargetSetup& setup : test::randomSetups(61, 800)) {
        SCOPED_TRACE(setup.describe());
        Awkward a(setup.seed);
        const std::vector<uint8_t> bytes = a.bytes(static_cast<size_t>(a.integer(0, 60)));
        const int32_t x = a.chance(0.05) ? INT32_MAX - a.integer(0, 3) : a.integer(-15, 20);
        const int32_t y = a.chance(0.05) ? INT32_MAX - a.integer(0, 3) : a.integer(-12, 16);
        const int64_t offset = a.integer(-12, 64);
        const int32_t width = a.integer(-2, 14);
        const std::optional<double> lines = LINES[a.integer(0, 9)];
        std::unique_ptr<morv::IndexMap> colors;
        if (a.chance(0.3)) {
            colors = std::make_unique<morv::IndexMap>();
            colors->set(0, a.integer(0, 5));
            colors->set(a.integer(1, 28), a.chance(0.3) ? 0 : a.integer(1, 300));
        }
        test::TargetPair pair(setup);
        pair.draw([&](morv::Bitmap& target) {
            target.raster(x, y, bytes, offset, width, lines, colors.get());
        });
        EXPECT_TRUE(pair.same());
    }
}

} // namespace
