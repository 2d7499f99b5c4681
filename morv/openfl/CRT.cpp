/*
 * Draws the console's frames into the BitmapData that the BIOS also shows. beam writes one pixel,
 * and vblank and vsync lock and unlock the bitmap around a frame. scan's fast path writes whole
 * rows from a 256-entry colour table.
 */
#include "morv/openfl/CRT.h"

#include "morv/FrameBuffer.h"
#include "morv/Palette.h"

#include "kit/BitmapData.h"

#include <algorithm>
#include <typeinfo>

namespace morv::openfl {

CRT::CRT(std::shared_ptr<kit::BitmapData> bitmapData)
    : morv::CRT(ColorFormat{3, 0, 1, 2}), bitmapData_(std::move(bitmapData)) {}

void CRT::beam(int32_t x, int32_t y, uint8_t index, const Palette& palette) {
    // An index with no palette colour comes back null and is drawn as NO_COLOR.
    const Color32* color = palette.get(index);
    bitmapData_->setPixel32(x, y,
                            color != nullptr ? static_cast<uint32_t>(color->output()) : NO_COLOR);
}

void CRT::vblank() {
    bitmapData_->lock();
}

void CRT::vsync() {
    bitmapData_->unlock();
}

std::array<uint32_t, 256> CRT::colorsOf(const Palette& palette) {
    // Built exactly as beam picks its colour, so the row path writes the same pixels the per-pixel
    // path would.
    std::array<uint32_t, 256> colors{};
    for (int32_t index = 0; index < 256; ++index) {
        const Color32* color = palette.get(index);
        colors[static_cast<size_t>(index)] =
            color != nullptr ? static_cast<uint32_t>(color->output()) : NO_COLOR;
    }
    return colors;
}

void CRT::scan(const FrameBuffer& frameBuffer, const Palette& palette) {
    // Only this class's own beam is known to be a plain write of the colour.
    if (typeid(*this) != typeid(CRT)) {
        morv::CRT::scan(frameBuffer, palette);
        return;
    }
    const int32_t width = frameBuffer.width();
    const int32_t height = frameBuffer.height();
    // An empty frame writes nothing, which also keeps the row arithmetic below from working with
    // negative sizes.
    if (width <= 0 || height <= 0) {
        return;
    }
    kit::BitmapData& target = *bitmapData_;
    // beam's writes outside the bitmap are dropped.
    const int32_t columns = std::min(width, target.width());
    const int32_t rows = std::min(height, target.height());
    const std::array<uint32_t, 256> colors = colorsOf(palette);
    const uint8_t* bytes = frameBuffer.data().data();
    for (int32_t y = 0; y < rows; ++y) {
        // Rows are strided by the frame's width, not by columns. A 400-wide frame on a 320-wide
        // bitmap starts row y at byte y * 400 and writes its first 320 pixels.
        const uint8_t* row = bytes + static_cast<size_t>(y) * static_cast<size_t>(width);
        target.setRow32(y, columns, [&](int x) { return colors[row[x]]; });
    }
}

} // namespace morv::openfl
