/*
 * Tests DirectTarget, the fast writer DirectTarget::of hands out for a bitmap. It is given only
 * for non-empty targets whose seti is the engine's own; for any other target it converts to false.
 * The random tests apply each write through DirectTarget where one is given and through seti
 * otherwise, then require pair.same().
 */
#include "morv/DirectTarget.h"

#include "morv/FrameBuffer.h"
#include "tests/support/RecordingBitmap.h"
#include "tests/support/TargetPair.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using morv::DirectTarget;
using test::TargetPair;

TEST(DirectTarget, OnlyTargetsWhoseSetiIsTheEnginesOwn) {
    morv::Bitmap bitmap(3, 2);
    morv::FrameBuffer frameBuffer(3, 2);
    test::PerPixelFrameBuffer ownSeti(3, 2);
    test::RecordingBitmap recording(3, 2);
    morv::FrameBuffer empty(0, 2);
    morv::Bitmap flat(3, 0);
    EXPECT_TRUE(DirectTarget::of(bitmap));
    EXPECT_TRUE(DirectTarget::of(frameBuffer));
    // Both have a seti of their own, so of refuses them.
    EXPECT_FALSE(DirectTarget::of(ownSeti));
    EXPECT_FALSE(DirectTarget::of(recording));
    // Empty pictures keep seti's errors ("Mod by 0 Error." when wrapping).
    EXPECT_FALSE(DirectTarget::of(empty));
    EXPECT_FALSE(DirectTarget::of(flat));
    // A default-constructed DirectTarget is false too.
    EXPECT_FALSE(DirectTarget());
}

// Single pixels anywhere, the 32-bit extremes included, against seti.
TEST(DirectTarget, SetIsSeti) {
    // integer(0, 6) picks among these seven values.
    constexpr int32_t EXTREMES[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    for (const test::TargetSetup& setup : test::randomSetups(11, 150)) {
        SCOPED_TRACE(setup.describe());
        TargetPair pair(setup);
        test::Awkward a(setup.seed);
        // The writes are built once, outside the draw lambda, so each call of it replays the same
        // sequence.
        std::vector<std::array<int32_t, 4>> writes;
        for (int n = 0; n < 60; ++n) {
            const int32_t x = a.chance(0.1) ? EXTREMES[a.integer(0, 6)] : a.integer(-40, 40);
            const int32_t y = a.chance(0.1) ? EXTREMES[a.integer(0, 6)] : a.integer(-40, 40);
            // 256 lies past a byte, so the direct path must treat it the way seti does.
            const int32_t value = a.chance(0.1) ? 256 : a.integer(0, 30);
            writes.push_back({x, y, value, a.integer(0, 1)});
        }
        pair.draw([&](morv::Bitmap& target) {
            const DirectTarget direct = DirectTarget::of(target);
            for (const auto& [x, y, value, transparent] : writes) {
                // The fallback lets one lambda serve targets that get no DirectTarget.
                if (direct) {
                    direct.set(x, y, value, transparent != 0);
                } else {
                    target.seti(x, y, value, transparent != 0);
                }
            }
        });
        EXPECT_TRUE(pair.same());
    }
}

// Runs along a row, longer than the row too, against seti column by column.
TEST(DirectTarget, RowFillIsSetiAlongTheRow) {
    for (const test::TargetSetup& setup : test::randomSetups(12, 150)) {
        SCOPED_TRACE(setup.describe());
        TargetPair pair(setup);
        test::Awkward a(setup.seed);
        struct Run {
            int32_t x, y, n, value;
            bool transparent;
        };
        std::vector<Run> runs;
        for (int k = 0; k < 20; ++k) {
            // Run lengths from -2 to 70 include empty and negative runs as well as runs longer
            // than the row.
            runs.push_back({a.integer(-60, 60), a.integer(-30, 30), a.integer(-2, 70),
                            a.chance(0.1) ? 256 : a.integer(0, 9), a.chance(0.5)});
        }
        pair.draw([&](morv::Bitmap& target) {
            const DirectTarget direct = DirectTarget::of(target);
            for (const Run& r : runs) {
                if (direct) {
                    // A false Row skips the run, so the seti loop must leave the picture unchanged
                    // in that case for same() to hold.
                    if (const DirectTarget::Row row = direct.row(r.y)) {
                        row.fill(r.x, r.n, r.value, r.transparent);
                    }
                    continue;
                }
                // This is the reference path: one seti per column, and nothing at all when n is
                // zero or less.
                for (int32_t i = 0; i < r.n; ++i) {
                    target.seti(r.x + i, r.y, r.value, r.transparent);
                }
            }
        });
        EXPECT_TRUE(pair.same());
    }
}

} // namespace
