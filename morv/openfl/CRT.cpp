#include "morv/openfl/CRT.h"

#include "morv/Palette.h"

#include "kit/BitmapData.h"

namespace morv::openfl {

CRT::CRT(std::shared_ptr<kit::BitmapData> bitmapData)
    : morv::CRT(ColorFormat{3, 0, 1, 2}), bitmapData_(std::move(bitmapData)) {}

void CRT::beam(int32_t x, int32_t y, uint8_t index, const Palette& palette) {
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

} // namespace morv::openfl
