/*
 * Default CRT whose hooks do nothing. raster runs a scan of the frame buffer between vblank and
 * vsync. The base scan visits every pixel in row order and passes its raw palette index to the
 * virtual beam, so a subclass that overrides only beam still receives every pixel.
 */
#include "morv/CRT.h"

#include "morv/FrameBuffer.h"

namespace morv {

CRT::CRT(ColorFormat pixelFormat) : pixelFormat(std::move(pixelFormat)) {}

CRT::~CRT() = default;

void CRT::beam(int32_t, int32_t, uint8_t, const Palette&) {}

void CRT::backPorch(int32_t) {}

void CRT::frontPorch(int32_t) {}

void CRT::vblank() {}

void CRT::vsync() {}

void CRT::raster(const FrameBuffer& frameBuffer, const Palette& palette) {
    vblank();
    scan(frameBuffer, palette);
    vsync();
}

void CRT::scan(const FrameBuffer& frameBuffer, const Palette& palette) {
    const int32_t height = frameBuffer.height();
    for (int32_t y = 0; y < height; ++y) {
        const int32_t width = frameBuffer.width();
        const auto data = frameBuffer.data();
        const size_t size = data.size();
        const int64_t rowStart = int64_t{y} * width;
        for (int32_t x = 0; x < width; ++x) {
            // A position past the end of the data reads 0.
            const int64_t position = rowStart + x;
            const uint8_t value =
                static_cast<uint64_t>(position) < size ? data[static_cast<size_t>(position)] : 0;
            beam(x, y, value, palette);
        }
    }
}

} // namespace morv
