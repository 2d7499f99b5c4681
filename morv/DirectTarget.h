#pragma once

// DirectTarget: the drawing code's way past the virtual seti. When a target's
// seti is exactly Bitmap's or FrameBuffer's own, what a run of seti calls
// does is known: the row and the frame buffer's scroll, wrap and mask are
// resolved once per row, and the pixels are stored straight into the bytes.
// Any other target (a subclass with its own seti) gets no DirectTarget and is
// drawn pixel by pixel through seti as before.
//
// Every method does exactly what the equivalent seti calls, in the same
// order, would do. A DirectTarget holds a copy of the target's state as seti
// sees it when taken (so that loops keep it in registers): code that may
// change the frame buffer's fields, such as a raster interrupt, needs a new
// one after it.

#include "morv/Bitmap.h"
#include "morv/IndexMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

namespace morv {

class DirectTarget {
public:
    // What seti(x, y, ...) does for every x of one y.
    class Row {
    public:
        // False when nothing written on this row lands in the picture.
        explicit operator bool() const { return pixels_ != nullptr; }

        // Pixels i .. i + n - 1 of the run seti(x + i, y) for i = 0 .. n - 1
        // land on columns column .. column + n - 1 of the row: span(i,
        // column, n) for each such stretch, in the run's order. Pixels that
        // land nowhere are left out.
        template <class Span>
        void forEachSpan(int64_t x, int64_t n, Span&& span) const {
            if (n <= 0) {
                return;
            }
            const int64_t start = x + scrollX_;
            if (!wrapX_) {
                if (const Stretch s = clip(start, n, width_); s.length > 0) {
                    span(s.first, s.column, s.length);
                }
                return;
            }
            int64_t column = floorMod64(start, width_);
            for (int64_t i = 0; i < n;) {
                const int64_t length = std::min<int64_t>(n - i, width_ - column);
                span(i, column, length);
                i += length;
                column = 0;
            }
        }

        // The store of seti for a column that forEachSpan gave. A skipped
        // pixel is stored back unchanged, which lets loops of it vectorise.
        void put(int64_t column, int32_t value, bool transparent = true) const {
            const bool masked = mask_ != nullptr && column < maskWidth_ && mask_[column] == 0;
            const bool skipped = (transparent && value == 0) | masked;
            uint8_t& pixel = pixels_[column];
            pixel = skipped ? pixel : static_cast<uint8_t>(value);
        }

        // put(column + c, source[c]) for c = 0 .. n - 1, for a source that
        // does not lie on the target's own pixels (it is read ahead).
        void copy(int64_t column, const uint8_t* source, int64_t n) const {
            if (mask_) {
                for (int64_t c = 0; c < n; ++c) {
                    put(column + c, source[c]);
                }
                return;
            }
            uint8_t* out = pixels_ + column;
            if (n >= 8) {
                blendRun<uint64_t>(out, source, n);
            } else if (n >= 4) {
                blendRun<uint32_t>(out, source, n);
            } else {
                for (int64_t c = 0; c < n; ++c) {
                    out[c] = source[c] != 0 ? source[c] : out[c];
                }
            }
        }

        // seti(x + i, y, value, transparent) for i = 0 .. n - 1.
        void fill(int64_t x, int64_t n, int32_t value, bool transparent) const;

        // seti(x, y, value, transparent).
        void set(int64_t x, int32_t value, bool transparent) const {
            int64_t column = x + scrollX_;
            if (wrapX_) {
                column = floorMod64(column, width_);
            }
            if (column >= 0 && column < width_) {
                put(column, value, transparent);
            }
        }

    private:
        friend class DirectTarget;

        // Each byte of source that is not 0 over the byte of out, a word of
        // sizeof(Word) bytes at a time.
        template <class Word>
        static Word blend(Word out, Word source) {
            constexpr Word LOW7 = static_cast<Word>(0x7F7F7F7F7F7F7F7Full);
            constexpr Word HIGH = static_cast<Word>(0x8080808080808080ull);
            // 0xFF in each byte of source that is not 0; no carry crosses bytes.
            const Word take = static_cast<Word>(((((source & LOW7) + LOW7) | source) & HIGH) >> 7) *
                              static_cast<Word>(0xFF);
            return static_cast<Word>((out & ~take) | (source & take));
        }

        // copy for n >= sizeof(Word): whole words, the last one ending at n
        // (overlapping the one before it) and read before anything is stored
        // over it. Bytes outside the n are never touched.
        template <class Word>
        static void blendRun(uint8_t* out, const uint8_t* source, int64_t n) {
            constexpr auto size = static_cast<int64_t>(sizeof(Word));
            Word lastOut;
            Word lastSource;
            std::memcpy(&lastOut, out + n - size, size);
            std::memcpy(&lastSource, source + n - size, size);
            for (int64_t c = 0; c + size < n; c += size) {
                Word o;
                Word s;
                std::memcpy(&o, out + c, size);
                std::memcpy(&s, source + c, size);
                o = blend(o, s);
                std::memcpy(out + c, &o, size);
            }
            lastOut = blend(lastOut, lastSource);
            std::memcpy(out + n - size, &lastOut, size);
        }

        uint8_t* pixels_ = nullptr;
        const uint8_t* mask_ = nullptr;
        int64_t maskWidth_ = 0;
        int64_t width_ = 0;
        int64_t scrollX_ = 0;
        bool wrapX_ = false;
    };

    // Pixels first .. first + length - 1 of a run land on columns column and on.
    struct Stretch {
        int64_t first = 0;
        int64_t column = 0;
        int64_t length = 0;
    };
    // Where the run seti(x + i, y) for i = 0 .. n - 1 lands on any row, for a
    // target whose columns do not wrap around.
    Stretch columns(int64_t x, int64_t n) const { return clip(x + scrollX_, n, width_); }

    // False (and of no use) unless the target's seti is Bitmap's or
    // FrameBuffer's own and the target has pixels: an empty one keeps the
    // errors seti raises.
    static DirectTarget of(Bitmap& target);
    explicit operator bool() const { return pixels_ != nullptr; }

    // The row that seti(..., y, ...) writes into.
    Row row(int64_t y) const {
        Row r;
        y += scrollY_;
        if (wrapY_) {
            y = floorMod64(y, height_);
        }
        if (y < 0 || y >= height_) {
            return r;
        }
        r.pixels_ = pixels_ + y * width_;
        r.width_ = width_;
        r.scrollX_ = scrollX_;
        r.wrapX_ = wrapX_;
        if (mask_ && y < maskHeight_) {
            r.mask_ = mask_ + y * maskWidth_;
            r.maskWidth_ = maskWidth_;
        }
        return r;
    }

    // The part [first, end) of the rows y .. y + n - 1 that can land in the
    // picture: all of them when rows wrap around.
    struct Rows {
        int64_t first;
        int64_t end;
    };
    Rows rows(int64_t y, int64_t n) const {
        if (n <= 0) {
            return {0, 0};
        }
        if (wrapY_) {
            return {0, n};
        }
        const int64_t start = y + scrollY_;
        const int64_t first = std::max<int64_t>(0, -start);
        const int64_t end = std::min<int64_t>(n, height_ - start);
        return first < end ? Rows{first, end} : Rows{0, 0};
    }

    // seti(x, y, value, transparent).
    void set(int64_t x, int64_t y, int32_t value, bool transparent) const {
        if (transparent && value == 0) {
            return;
        }
        x += scrollX_;
        y += scrollY_;
        if (wrapX_) {
            x = floorMod64(x, width_);
        }
        if (wrapY_) {
            y = floorMod64(y, height_);
        }
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return;
        }
        if (mask_ && x < maskWidth_ && y < maskHeight_ && mask_[x + y * maskWidth_] == 0) {
            return;
        }
        pixels_[x + y * width_] = static_cast<uint8_t>(value);
    }

    // Whether bytes [begin, end) lie on the target's own pixels, which a
    // drawing then reads back as seti changes them.
    bool overlaps(const uint8_t* begin, const uint8_t* end) const {
        const std::less<const uint8_t*> before;
        return before(begin, pixels_ + width_ * height_) && before(pixels_, end);
    }

    bool wrapsX() const { return wrapX_; }
    bool wrapsY() const { return wrapY_; }
    int64_t width() const { return width_; }
    int64_t height() const { return height_; }

    // The part of n pixels from column start that lies within 0 .. width - 1.
    static Stretch clip(int64_t start, int64_t n, int64_t width) {
        const int64_t first = std::max<int64_t>(0, -start);
        const int64_t end = std::min<int64_t>(n, width - start);
        return first < end ? Stretch{first, start + first, end - first} : Stretch{};
    }

    // The colour map as far as pixel values go: null for one that maps none
    // (reading an unmapped key yields the key).
    static const IndexMap* pixelMap(const IndexMap* map) {
        return map && !map->empty() ? map : nullptr;
    }

    // v brought into 0 .. size - 1, as the frame buffer's wrap does (size > 0).
    static int64_t floorMod64(int64_t v, int64_t size) {
        v %= size;
        return v < 0 ? v + size : v;
    }

    // Not drawable into.
    DirectTarget() = default;

private:
    uint8_t* pixels_ = nullptr;
    int64_t width_ = 0;
    int64_t height_ = 0;
    int64_t scrollX_ = 0;
    int64_t scrollY_ = 0;
    bool wrapX_ = false;
    bool wrapY_ = false;
    // Null without a mask, or with one of no pixels, which masks nothing.
    const uint8_t* mask_ = nullptr;
    int64_t maskWidth_ = 0;
    int64_t maskHeight_ = 0;
};

} // namespace morv
