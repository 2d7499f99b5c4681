#include "morv/CRT.h"

namespace morv {

CRT::CRT(ColorFormat pixelFormat) : pixelFormat(std::move(pixelFormat)) {}

CRT::~CRT() = default;

void CRT::beam(int32_t, int32_t, uint8_t, const Palette&) {}

void CRT::backPorch(int32_t) {}

void CRT::frontPorch(int32_t) {}

void CRT::vblank() {}

void CRT::vsync() {}

} // namespace morv
