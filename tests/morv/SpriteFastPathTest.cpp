// The sprite renderer and the region copy writing rows straight into a frame
// buffer against the same drawing through seti: random options (sizes that
// crop or repeat, flips, wrap, source scrolls, anchors, pivots, positions
// past every edge, NaN), colour maps that map to 0, and targets with a round
// of their own.

#include "morv/Sprite.h"

#include "morv/FrameBuffer.h"
#include "tests/support/TargetPair.h"

#include <gtest/gtest.h>

namespace {

using morv::Sprite;
using morv::SpriteOptions;
using test::Awkward;

Sprite randomSprite(Awkward& a) {
    const int32_t w = a.integer(1, 7);
    const int32_t h = a.integer(1, 6);
    Sprite::Frames frames;
    for (int k = a.integer(1, 2); k > 0; --k) {
        frames.emplace_back(a.bytes(static_cast<size_t>(w * h)), 0);
    }
    return Sprite("s", w, h, 0, 0, std::move(frames));
}

std::unique_ptr<morv::IndexMap> randomColorMap(Awkward& a) {
    if (!a.chance(0.3)) {
        return nullptr;
    }
    auto map = std::make_unique<morv::IndexMap>();
    for (int k = a.integer(1, 6); k > 0; --k) {
        map->set(a.integer(0, 28), a.chance(0.25) ? 0 : a.integer(1, 300));
    }
    return map;
}

SpriteOptions randomOptions(Awkward& a) {
    SpriteOptions o;
    if (a.chance(0.2)) {
        o.frame = a.integer(-1, 2);
    }
    if (a.chance(0.4)) {
        o.width = a.real(-2, 30);
    }
    if (a.chance(0.4)) {
        o.height = a.real(-2, 25);
    }
    if (a.chance(0.4)) {
        o.flipX = a.chance(0.5);
    }
    if (a.chance(0.4)) {
        o.flipY = a.chance(0.5);
    }
    if (a.chance(0.3)) {
        o.wrap = true;
    }
    if (a.chance(0.3)) {
        o.scrollX = a.real(-20, 20);
    }
    if (a.chance(0.3)) {
        o.scrollY = a.real(-20, 20);
    }
    if (a.chance(0.2)) {
        o.anchorX = a.integer(-5, 5);
        o.anchorY = a.integer(-5, 5);
    }
    o.x = a.real(-12, 25);
    o.y = a.real(-10, 20);
    if (a.chance(0.3)) {
        o.pivotX = a.real(-1, 2);
        o.pivotY = a.real(-1, 2);
    }
    return o;
}

TEST(SpriteFastPath, RendererDrawsWhatSetiDraws) {
    for (const test::TargetSetup& setup : test::randomSetups(31, 800)) {
        SCOPED_TRACE(setup.describe());
        Awkward a(setup.seed);
        const Sprite sprite = randomSprite(a);
        const SpriteOptions options = randomOptions(a);
        const std::unique_ptr<morv::IndexMap> colors = randomColorMap(a);
        test::TargetPair pair(setup);
        // Bounded: a huge repeated area with wrap visits every pixel of it.
        const bool bounded = !options.wrap || (std::abs(options.width.value_or(0)) < 1e6 &&
                                               std::abs(options.height.value_or(0)) < 1e6);
        if (!bounded) {
            continue;
        }
        pair.draw(
            [&](morv::Bitmap& target) { Sprite::sprite(target, sprite, options, colors.get()); });
        EXPECT_TRUE(pair.same());
    }
}

// The region copy (the fonts' glyph copy): rectangles reaching past the
// frame, into the next source row and before its start.
TEST(SpriteFastPath, RegionCopyDrawsWhatSetiDraws) {
    for (const test::TargetSetup& setup : test::randomSetups(32, 600)) {
        SCOPED_TRACE(setup.describe());
        Awkward a(setup.seed);
        const Sprite sprite = randomSprite(a);
        const std::unique_ptr<morv::IndexMap> colors = randomColorMap(a);
        const int32_t srcX = a.integer(-3, sprite.width() + 2);
        const int32_t srcY = a.integer(-3, sprite.height() + 2);
        const int32_t width = a.integer(-1, 12);
        const int32_t height = a.integer(-1, 10);
        const int32_t x = a.chance(0.05) ? INT32_MAX - a.integer(0, 3) : a.integer(-12, 20);
        const int32_t y = a.chance(0.05) ? INT32_MAX - a.integer(0, 3) : a.integer(-10, 16);
        const int32_t frame = a.chance(0.1) ? a.integer(-1, 2) : 0;
        test::TargetPair pair(setup);
        pair.draw([&](morv::Bitmap& target) {
            Sprite::sprite_region(target, sprite, srcX, srcY, width, height, x, y, frame,
                                  colors.get());
        });
        EXPECT_TRUE(pair.same());
    }
}

} // namespace
