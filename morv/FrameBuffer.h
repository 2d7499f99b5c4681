#pragma once

// FrameBuffer: the bitmap a state draws into. Its seti adds a scroll offset,
// optionally wraps each axis around and honours an optional mask, so all of
// that applies to everything drawn through seti; fill and clear ignore it.

#include "morv/Bitmap.h"

#include <memory>

namespace morv {

class FrameBuffer : public Bitmap {
public:
    // Added to every x and y written through seti: a positive scroll moves
    // the drawing right and down.
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    // Coordinates outside the picture wrap around instead of being dropped.
    bool wrapX = false;
    bool wrapY = false;
    // Where set, a pixel whose mask byte is 0 is not written. Positions beyond
    // the mask's own size are not masked; its top-left lies on ours.
    std::shared_ptr<const Bitmap> mask;

    FrameBuffer(int32_t width, int32_t height) : Bitmap(width, height) {}

    // Wrapping an axis of size 0 raises "Mod by 0 Error.".
    Bitmap& seti(int32_t x, int32_t y, int32_t value, bool transparent = true) override;

    // Every pixel becomes color, ignoring scroll, wrap and mask.
    FrameBuffer& clear(int32_t color = 1) {
        fill(color);
        return *this;
    }
};

} // namespace morv
