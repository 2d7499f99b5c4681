/*
 * Checks frame sizes on the way in and draws frames into a Bitmap. The renderer turns its options
 * into a rounded integer area and clips it to the bitmap unless wrapping. It then walks source
 * rows and columns that wrap around the sprite, either in spans through drawDirect when
 * DirectTarget::of yields a target, or pixel by pixel through seti. sprite_region splits the same
 * way, handing direct targets to copyRegion. The pivot and anchor variants only fill in a
 * SpriteOptions record for the renderer.
 */
#include "morv/Sprite.h"

#include "morv/Arith.h"
#include "morv/DirectTarget.h"
#include "morv/Entity.h"
#include "morv/Error.h"
#include "morv/RegionCopy.h"

#include <algorithm>

namespace morv {

namespace {

constexpr const char* INVALID_FRAME_SIZE = "Invalid frame size";

void checkFrameSize(const std::vector<uint8_t>& data, int32_t width, int32_t height) {
    // The product is taken in 64 bits so that large dimensions cannot overflow; a frame passes
    // only when its byte count equals it exactly.
    if (static_cast<int64_t>(data.size()) != int64_t{width} * int64_t{height}) {
        throw Error(INVALID_FRAME_SIZE);
    }
}

// v brought into 0 .. size - 1 (size > 0), the modulo only when needed.
int64_t wrapInto(int64_t v, int64_t size) {
    if (v < 0 || v >= size) {
        v %= size;
        // The remainder keeps the sign of v: -3 % 5 is -3, which the addition turns into 2.
        if (v < 0) {
            v += size;
        }
    }
    return v;
}

bool inInt32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// The renderer's rows i0 .. i1 - 1 by j0 .. j1 - 1 straight into the target:
// the same source walk, each row's stretch of target columns resolved once.
void drawDirect(const DirectTarget& direct, const uint8_t* pixels, int64_t sw, int64_t sh,
                bool flipX, bool flipY, bool wrap, int64_t scrollR, int64_t tx, int64_t ty,
                int64_t i0, int64_t i1, int64_t j0, int64_t j1, int64_t c0,
                const IndexMap* colorMap) {
    const int64_t bw = direct.width();
    const int64_t bh = direct.height();
    for (int64_t j = j0; j < j1; ++j) {
        // This is the source row of area row j, mirrored within the sprite under flipY, then
        // scrolled and wrapped; with sh = 4, flipY and scrollR = 1, j = 0 reads row 0.
        const int64_t r = wrapInto((flipY ? sh - 1 - j : j) + scrollR, sh);
        const uint8_t* row = pixels + r * sw;
        // Without wrap, ty + j is inside the bitmap because the caller clipped j0..j1; with wrap
        // the row is folded into 0..bh - 1. A row the target gives nothing for is skipped.
        const DirectTarget::Row target = direct.row(wrap ? wrapInto(ty + j, bh) : ty + j);
        if (!target) {
            continue;
        }
        // The pixels i .. i + n - 1 of the area, at target column x and on.
        auto stretch = [&](int64_t i, int64_t x, int64_t n) {
            // Each span reports its offset within the stretch, the target column it lands on and
            // its length.
            target.forEachSpan(x, n, [&](int64_t offset, int64_t column, int64_t length) {
                // This is the span's first source column, counted from c0 and negated under flipX:
                // sw = 8, c0 = 7, flipX and 3 pixels in give column 4.
                int64_t c = wrapInto(c0 + (flipX ? -(i - i0 + offset) : i - i0 + offset), sw);
                if (!flipX && !colorMap) {
                    // Stretches of the source row one after another.
                    while (length > 0) {
                        // A run stops at the end of the source row and the next run starts at
                        // column 0: sw = 8, c = 6 and length 5 copy 2, then 3.
                        const int64_t run = std::min(length, sw - c);
                        target.copy(column, row + c, run);
                        column += run;
                        length -= run;
                        c = 0;
                    }
                    return;
                }
                // Reading before stepping keeps c on the pixel just read; the step wraps by
                // comparison instead of by modulo.
                for (int64_t end = column + length; column < end; ++column) {
                    const int32_t p = row[c];
                    if (flipX) {
                        c = c == 0 ? sw - 1 : c - 1;
                    } else {
                        c = c + 1 == sw ? 0 : c + 1;
                    }
                    // Index 0 is transparent and leaves the target pixel as it was.
                    if (p != 0) {
                        target.put(column, colorMap ? colorMap->get(p) : p);
                    }
                }
            });
        };
        // Unwrapped, the clipped stretch lies within the bitmap's columns, so one call covers the
        // row.
        if (!wrap) {
            stretch(i0, tx + i0, i1 - i0);
            continue;
        }
        // Wrapped, the area's row is cut at the right edge: bw = 10, tx + i = 8 and 5 pixels left
        // give a stretch of 2 at column 8, then 3 at column 0.
        for (int64_t i = i0; i < i1;) {
            const int64_t x = wrapInto(tx + i, bw);
            const int64_t n = std::min(i1 - i, bw - x);
            stretch(i, x, n);
            i += n;
        }
    }
}

} // namespace

Sprite::Sprite(std::string name, int32_t width, int32_t height, int32_t x, int32_t y, Frames frames,
               Animations animations)
    : name(std::move(name)), animations(std::move(animations)), x(x), y(y), width_(width),
      height_(height), frames_(std::move(frames)) {
    // Every given frame is checked, and the first one of the wrong size raises.
    for (const SpriteFrame& frame : frames_) {
        checkFrameSize(frame.data, width_, height_);
    }
}

void Sprite::add_animation(const std::string& name, int32_t from, int32_t to, int32_t direction) {
    animations.insert_or_assign(name, SpriteAnimation{name, from, to, direction});
}

void Sprite::add_frame(std::vector<uint8_t> data, int32_t duration) {
    checkFrameSize(data, width_, height_);
    frames_.emplace_back(std::move(data), duration);
}

Entity Sprite::entity(double x, double y, std::shared_ptr<IndexMap> colorMap) {
    Entity instance(shared_from_this(), false, std::move(colorMap));
    instance.x = x;
    instance.y = y;
    return instance;
}

int32_t Sprite::get(int32_t frame, int32_t x, int32_t y) const {
    const SpriteFrame* f = this->frame(frame);
    if (!f) {
        return 0;
    }
    // The position is computed in 64 bits. An x outside 0..width - 1 reads a neighbouring row, so
    // with width 4, (-1, 1) reads byte 3, the end of row 0.
    const int64_t position = int64_t{x} + int64_t{y} * width_;
    if (position < 0 || position >= static_cast<int64_t>(f->data.size())) {
        return 0;
    }
    return f->data[static_cast<size_t>(position)];
}

Bitmap& Sprite::sprite(Bitmap& bitmap, const Sprite& sprite, const SpriteOptions& options,
                       const IndexMap* colorMap) {
    const int32_t frameIndex = options.frame.value_or(0);
    const double areaWidth = options.width.value_or(sprite.width_);
    const double areaHeight = options.height.value_or(sprite.height_);
    const bool flipX = options.flipX.value_or(false);
    const bool flipY = options.flipY.value_or(false);
    const bool wrap = options.wrap.value_or(false);
    const double scrollX = options.scrollX.value_or(0);
    const double scrollY = options.scrollY.value_or(0);
    const int32_t anchorX = options.anchorX.value_or(0);
    const double x = options.x.value_or(0);
    const double pivotX = options.pivotX.value_or(0);
    const int32_t anchorY = options.anchorY.value_or(0);
    const double y = options.y.value_or(0);
    const double pivotY = options.pivotY.value_or(0);

    const int64_t h = bitmap.round(areaHeight);
    const int64_t w = bitmap.round(areaWidth);
    // The pivot scales the requested area size, not the sprite's, and the anchor shifts the
    // position after rounding: x = 10, pivotX = 0.5, width 8 and anchorX 2 give tx = 6 - 2 = 4.
    const int64_t tx = int64_t{bitmap.round(x - pivotX * areaWidth)} - anchorX;
    const int64_t ty = int64_t{bitmap.round(y - pivotY * areaHeight)} - anchorY;
    // An empty area returns before the sprite's size is looked at, so it never raises.
    if (w <= 0 || h <= 0) {
        return bitmap;
    }
    const int64_t sw = sprite.width_;
    const int64_t sh = sprite.height_;
    // A zero width or height would mean a modulo by zero in wrapInto, so it raises here, even when
    // the frame index names no frame.
    if (sw == 0 || sh == 0) {
        throwModByZero();
    }
    const SpriteFrame* frame = sprite.frame(frameIndex);
    if (!frame || sw < 0 || sh < 0) {
        return bitmap;
    }
    const int64_t scrollC = bitmap.round(scrollX);
    const int64_t scrollR = bitmap.round(scrollY);
    const uint8_t* pixels = frame->data.data();
    const int64_t bw = bitmap.width();
    const int64_t bh = bitmap.height();

    // Without wrap only the part of the area that lands inside the bitmap is
    // visited; the pixels skipped would be dropped anyway.
    int64_t i0 = 0, i1 = w, j0 = 0, j1 = h;
    // Example: bw = 10, tx = -3 and w = 8 give i0 = 3 and i1 = 8; tx = 5 gives i0 = 0 and i1 = 5.
    if (!wrap) {
        i0 = std::max<int64_t>(0, -tx);
        i1 = std::min<int64_t>(w, bw - tx);
        j0 = std::max<int64_t>(0, -ty);
        j1 = std::min<int64_t>(h, bh - ty);
    }
    if (i0 >= i1) {
        return bitmap;
    }
    // The source column of i0; later columns step by one, wrapping.
    const int64_t c0 = wrapInto((flipX ? sw - 1 - i0 : i0) + scrollC, sw);
    // When DirectTarget::of yields a target for this bitmap, drawDirect does the same walk in row
    // spans; otherwise each pixel goes through seti.
    if (const DirectTarget direct = DirectTarget::of(bitmap)) {
        drawDirect(direct, pixels, sw, sh, flipX, flipY, wrap, scrollR, tx, ty, i0, i1, j0, j1, c0,
                   DirectTarget::pixelMap(colorMap));
        return bitmap;
    }
    for (int64_t j = j0; j < j1; ++j) {
        const int64_t r = wrapInto((flipY ? sh - 1 - j : j) + scrollR, sh);
        const uint8_t* row = pixels + r * sw;
        int64_t targetY = ty + j;
        // Under wrap, rowPlaced delays folding targetY until the row's first visible pixel.
        // Without wrap the row is already inside the bitmap.
        bool rowPlaced = !wrap;
        int64_t c = c0;
        for (int64_t i = i0; i < i1; ++i) {
            const int32_t p = row[c];
            if (flipX) {
                c = c == 0 ? sw - 1 : c - 1;
            } else {
                c = c + 1 == sw ? 0 : c + 1;
            }
            if (p == 0) {
                continue;
            }
            int64_t targetX = tx + i;
            if (wrap) {
                if (bw == 0 || bh == 0) {
                    throwModByZero();
                }
                targetX = wrapInto(targetX, bw);
                if (!rowPlaced) {
                    targetY = wrapInto(targetY, bh);
                    rowPlaced = true;
                }
            }
            // The map is applied after the transparency test, so here it never sees index 0,
            // unlike in sprite_region.
            const int32_t k = colorMap ? colorMap->get(p) : p;
            // Both casts fit: unwrapped positions were clipped into the bitmap, and wrapped ones
            // were folded into it.
            bitmap.seti(static_cast<int32_t>(targetX), static_cast<int32_t>(targetY), k);
        }
    }
    return bitmap;
}

Bitmap& Sprite::sprite_xy(Bitmap& bitmap, const Sprite& sprite, double x, double y,
                          const SpriteOptions* options, const IndexMap* colorMap) {
    if (options) {
        return Sprite::sprite(bitmap, sprite, *options, colorMap);
    }
    SpriteOptions placed;
    placed.x = x;
    placed.y = y;
    return Sprite::sprite(bitmap, sprite, placed, colorMap);
}

Bitmap& Sprite::sprite_rect(Bitmap& bitmap, const Sprite& sprite, double x, double y, double width,
                            double height, int32_t frame) {
    const int64_t rows = floorToInt(height);
    const int64_t cols = floorToInt(width);
    const SpriteFrame* f = sprite.frame(frame);
    if (rows <= 0 || cols <= 0 || !f) {
        return bitmap;
    }
    const int64_t size = static_cast<int64_t>(f->data.size());
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t c = 0; c < cols; ++c) {
            // Source column of target column c: a sprite 4 wide drawn 8 wide samples column
            // round(4 * 4 / 8) = 2 for c = 4.
            const int64_t sx = bitmap.round(sprite.width_ * (static_cast<double>(c) / width));
            const int64_t sy = bitmap.round((static_cast<double>(r) / height) * sprite.height_);
            const int64_t position = sx + sy * sprite.width_;
            const int32_t p =
                position >= 0 && position < size ? f->data[static_cast<size_t>(position)] : 0;
            const int32_t px = bitmap.round(static_cast<double>(c) + x);
            const int32_t py = bitmap.round(static_cast<double>(r) + y);
            // Index 0 is not skipped here; it goes to seti like any other index.
            bitmap.seti(px, py, p, true);
        }
    }
    return bitmap;
}

Bitmap& Sprite::sprite_region(Bitmap& bitmap, const Sprite& sprite, int32_t srcX, int32_t srcY,
                              int32_t width, int32_t height, int32_t x, int32_t y, int32_t frame,
                              const IndexMap* colorMap) {
    const SpriteFrame* f = sprite.frame(frame);
    if (!f) {
        return bitmap;
    }
    const uint8_t* pixels = f->data.data();
    const int64_t size = static_cast<int64_t>(f->data.size());
    // On a direct target the shared copyRegion does the work; otherwise each pixel goes through
    // seti below.
    if (const DirectTarget direct = DirectTarget::of(bitmap)) {
        copyRegion(direct, *f, sprite.width_, srcX, srcY, width, height, x, y, colorMap);
        return bitmap;
    }
    for (int64_t r = 0; r < height; ++r) {
        // Row start in the frame's bytes: width 8, srcX 2, srcY 1 and r = 0 give byte 10.
        const int64_t rowStart = (srcY + r) * sprite.width_ + srcX;
        const int64_t ty = y + r;
        for (int64_t c = 0; c < width; ++c) {
            const int64_t position = rowStart + c;
            // Bytes outside the frame read as 0, and that 0 is still mapped and written.
            const int32_t p = position >= 0 && position < size ? pixels[position] : 0;
            const int32_t k = colorMap ? colorMap->get(p) : p;
            const int64_t tx = x + c;
            // Positions beyond 32 bits name no pixel of any bitmap.
            if (inInt32(tx) && inInt32(ty)) [[likely]] {
                bitmap.seti(static_cast<int32_t>(tx), static_cast<int32_t>(ty), k);
            }
        }
    }
    return bitmap;
}

Bitmap& Sprite::sprite_pivot(Bitmap& bitmap, const Sprite& sprite, SpriteOptions& options,
                             double pivotX, double pivotY, const IndexMap* colorMap) {
    options.pivotX = pivotX;
    options.pivotY = pivotY;
    return Sprite::sprite(bitmap, sprite, options, colorMap);
}

Bitmap& Sprite::sprite_pivot_xy(Bitmap& bitmap, const Sprite& sprite, double x, double y,
                                SpriteOptions* options, double pivotX, double pivotY,
                                const IndexMap* colorMap) {
    SpriteOptions own;
    SpriteOptions& o = options ? *options : own;
    o.x = x;
    o.y = y;
    o.pivotX = pivotX;
    o.pivotY = pivotY;
    return Sprite::sprite(bitmap, sprite, o, colorMap);
}

Bitmap& Sprite::sprite_anchor(Bitmap& bitmap, const Sprite& sprite, SpriteOptions& options,
                              int32_t anchorX, int32_t anchorY, const IndexMap* colorMap) {
    options.anchorX = anchorX;
    options.anchorY = anchorY;
    return Sprite::sprite(bitmap, sprite, options, colorMap);
}

Bitmap& Sprite::sprite_anchor_xy(Bitmap& bitmap, const Sprite& sprite, double x, double y,
                                 SpriteOptions* options, int32_t anchorX, int32_t anchorY,
                                 const IndexMap* colorMap) {
    SpriteOptions own;
    own.x = x;
    own.y = y;
    SpriteOptions& o = options ? *options : own;
    o.anchorX = anchorX;
    o.anchorY = anchorY;
    return Sprite::sprite(bitmap, sprite, o, colorMap);
}

void copyRegion(const DirectTarget& target, const SpriteFrame& frame, int64_t sheetWidth,
                int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t x, int32_t y,
                const IndexMap* colors) {
    const IndexMap* colorMap = DirectTarget::pixelMap(colors);
    const uint8_t* pixels = frame.data.data();
    const auto size = static_cast<int64_t>(frame.data.size());
    // Columns past 32 bits name no pixel; nor do rows, which x and y (32
    // bits) keep from overflowing below.
    const int64_t columns = std::min<int64_t>(width, int64_t{INT32_MAX} - x + 1);
    const DirectTarget::Rows rows =
        target.rows(y, std::min<int64_t>(height, int64_t{INT32_MAX} - y + 1));
    if (!target.wrapsX() && !colorMap) {
        // The same columns on every row.
        const DirectTarget::Stretch stretch = target.columns(x, columns);
        if (stretch.length <= 0) {
            return;
        }
        for (int64_t r = rows.first; r < rows.end; ++r) {
            const DirectTarget::Row row = target.row(y + r);
            // Source byte of the stretch's first column: sheetWidth 8, srcY 1, r 0, srcX 2 and
            // stretch.first 3 give byte 13.
            const int64_t first = (srcY + r) * sheetWidth + srcX + stretch.first;
            if (!row) {
                continue;
            }
            // A stretch wholly inside the frame's bytes is copied at once; otherwise bytes outside
            // it read as 0 and are written as 0.
            if (first >= 0 && first <= size - stretch.length) {
                row.copy(stretch.column, pixels + first, stretch.length);
                continue;
            }
            for (int64_t c = 0; c < stretch.length; ++c) {
                const int64_t position = first + c;
                row.put(stretch.column + c,
                        position >= 0 && position < size ? pixels[position] : 0);
            }
        }
        return;
    }
    for (int64_t r = rows.first; r < rows.end; ++r) {
        const DirectTarget::Row row = target.row(y + r);
        if (!row) {
            continue;
        }
        const int64_t rowStart = (srcY + r) * sheetWidth + srcX;
        // Here i is each span's offset from x, so rowStart + i is the span's first source byte.
        row.forEachSpan(x, columns, [&](int64_t i, int64_t column, int64_t length) {
            const int64_t first = rowStart + i;
            // A bulk copy needs the span inside the frame's bytes and no map; otherwise bytes go
            // one by one, with those outside read as 0.
            if (first >= 0 && first <= size - length && !colorMap) {
                row.copy(column, pixels + first, length);
                return;
            }
            for (int64_t c = 0; c < length; ++c) {
                const int64_t position = first + c;
                const int32_t p = position >= 0 && position < size ? pixels[position] : 0;
                row.put(column + c, colorMap ? colorMap->get(p) : p);
            }
        });
    }
}

} // namespace morv
