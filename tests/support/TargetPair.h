#pragma once

// TargetPair: the same drawing done twice, once into a frame buffer (or a
// plain bitmap), which the drawing code writes straight into, and once into
// a subclass whose seti only forwards to the same seti, which makes the
// drawing code take its per-pixel path. Both start with the same bytes,
// scroll, wrap, mask and round, so any difference is a fault of a fast path.
//
// randomSetups gives a table of set-ups: sizes from 1 pixel up, the empty
// ones included, scrolls past every edge, wraps, masks smaller and larger
// than the target, replaced rounds.

#include "morv/Bitmap.h"
#include "morv/FrameBuffer.h"
#include "morv/Tileset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace test {

class PerPixelFrameBuffer : public morv::FrameBuffer {
public:
    using FrameBuffer::FrameBuffer;
    morv::Bitmap& seti(int32_t x, int32_t y, int32_t value, bool transparent = true) override {
        return FrameBuffer::seti(x, y, value, transparent);
    }
};

class PerPixelBitmap : public morv::Bitmap {
public:
    using Bitmap::Bitmap;
    morv::Bitmap& seti(int32_t x, int32_t y, int32_t value, bool transparent = true) override {
        return Bitmap::seti(x, y, value, transparent);
    }
};

// The built-in truncation; floor and nearest, which keep integers; one that
// moves every value by one.
enum class RoundKind : uint8_t { DEFAULT, FLOOR, NEAREST, PLUS_ONE };

struct TargetSetup {
    int32_t width = 0;
    int32_t height = 0;
    // A plain bitmap: no scroll, wrap or mask.
    bool plain = false;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    bool wrapX = false;
    bool wrapY = false;
    // A mask of this size with about a third of it 0; none when 0 x 0.
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    RoundKind round = RoundKind::DEFAULT;
    uint32_t seed = 0;

    std::string describe() const;
};

std::vector<TargetSetup> randomSetups(uint32_t seed, int count);

class TargetPair {
public:
    explicit TargetPair(const TargetSetup& setup);

    morv::Bitmap& fast() { return *fast_; }
    morv::Bitmap& perPixel() { return *perPixel_; }
    morv::FrameBuffer* fastFrameBuffer() { return dynamic_cast<morv::FrameBuffer*>(fast_.get()); }

    // draw(target) on both, each time with the target it draws into; an
    // error it raises is part of the result.
    template <class Draw>
    void draw(Draw&& draw) {
        fastError_ = run([&] { draw(*fast_); });
        perPixelError_ = run([&] { draw(*perPixel_); });
    }

    // Same bytes and same error, or where they first differ.
    ::testing::AssertionResult same() const;

private:
    template <class F>
    static std::string run(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    std::unique_ptr<morv::Bitmap> fast_;
    std::unique_ptr<morv::Bitmap> perPixel_;
    std::string fastError_;
    std::string perPixelError_;
};

// A generator of the values drawing code finds hard: 0, edges, negatives,
// fractions, NaN and infinities, and ordinary numbers in range.
class Awkward {
public:
    explicit Awkward(uint32_t seed) : random_(seed) {}

    int32_t integer(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    // Mostly in [low, high], now and then a fraction, NaN, an infinity or a
    // value far outside.
    double real(double low, double high);
    // Bytes with about one in five 0.
    std::vector<uint8_t> bytes(size_t n, int32_t highest = 28);
    // A small tile set: sides of 1 to 4 (square half the time), 1 to 6 tiles
    // of such bytes.
    std::shared_ptr<morv::Tileset> tileset();
    std::mt19937& engine() { return random_; }

private:
    std::mt19937 random_;
};

} // namespace test
