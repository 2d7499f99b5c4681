#pragma once

// CRT: the display. raster() scans a frame buffer's bytes row by row from the
// top left into one beam() per pixel, between vblank() and vsync(); scroll,
// wrap and mask play no part, and transparent pixels are passed on too. A
// backend does its per-frame set-up in vblank, its hand-over in vsync, and
// keeps beam to a single pixel write; it may replace the per-pixel scan by a
// faster one with the same result.

#include "morv/Color32.h"

#include <cstdint>

namespace morv {

class FrameBuffer;
class Palette;

class CRT {
public:
    // pixelFormat: the component order of the device colours this CRT takes
    // (four ids, most significant byte first), e.g. [3, 0, 1, 2] for 0xAARRGGBB.
    explicit CRT(ColorFormat pixelFormat);
    virtual ~CRT();
    CRT(const CRT&) = delete;
    CRT& operator=(const CRT&) = delete;

    virtual void beam(int32_t x, int32_t y, uint8_t index, const Palette& palette);
    // Per-line hooks; nothing calls them.
    void backPorch(int32_t line);
    void frontPorch(int32_t line);
    virtual void vblank();
    virtual void vsync();

    // vblank(), scan(), vsync().
    void raster(const FrameBuffer& frameBuffer, const Palette& palette);

    ColorFormat pixelFormat;

protected:
    // The frame's pixels: one beam per pixel, row by row. A backend may scan
    // faster where that gives exactly what its beam would.
    virtual void scan(const FrameBuffer& frameBuffer, const Palette& palette);
};

} // namespace morv
