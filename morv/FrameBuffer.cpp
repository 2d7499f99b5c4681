/*
 * Implements the frame buffer's seti. Each write is shifted by the scroll offset, wrapped on the
 * axes that wrap, and then dropped if it falls outside the picture or under a 0 mask byte.
 */
#include "morv/FrameBuffer.h"

#include "morv/Arith.h"

namespace morv {

namespace {

// Brings v into 0 .. size - 1 as a truncated remainder would, in 64 bits so
// that a scrolled coordinate cannot overflow.
int64_t wrap(int64_t v, int32_t size) {
    if (size == 0) {
        throwModByZero();
    }
    // A negative v gets size added to its remainder. For size 10, -3 becomes 7. For -10, the
    // remainder is 0, so v becomes 10, and the next step brings it to 0.
    if (v < 0) {
        v = v % size + size;
    }
    if (v >= size) {
        v = v % size;
    }
    return v;
}

} // namespace

Bitmap& FrameBuffer::seti(int32_t x, int32_t y, int32_t value, bool transparent) {
    if (transparent && value == 0) {
        return *this;
    }
    int64_t px = int64_t{x} + scrollX;
    int64_t py = int64_t{y} + scrollY;
    if (wrapX) {
        px = wrap(px, width());
    }
    if (wrapY) {
        py = wrap(py, height());
    }
    // On an axis that does not wrap, a shifted coordinate outside the picture is dropped here.
    if (px < 0 || py < 0 || px >= width() || py >= height()) {
        return *this;
    }
    const auto cx = static_cast<int32_t>(px);
    const auto cy = static_cast<int32_t>(py);
    // The mask is indexed row by row with its own width, and only where the pixel lies inside the
    // mask.
    if (const Bitmap* m = mask.get();
        m && cx < m->width() && cy < m->height() &&
        m->data()[static_cast<size_t>(cx) +
                  static_cast<size_t>(cy) * static_cast<size_t>(m->width())] == 0) {
        return *this;
    }
    store(cx, cy, value);
    return *this;
}

} // namespace morv
