#pragma once

// The input layout of rom_flash_fuzz: one mode byte, then the stored image.
// An odd mode byte reads the image as zlib-wrapped, an even one as bare.

#include <cstdint>

namespace fuzz {

inline constexpr uint8_t MODE_RAW = 0x00;
inline constexpr uint8_t MODE_COMPRESSED = 0x01;

} // namespace fuzz
