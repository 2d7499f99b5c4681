#pragma once

// The fuzz targets that read PNGs mend every chunk's CRC before they hand the
// bytes on: libpng refuses a chunk whose CRC is wrong, so without this nearly
// every mutation of a seed would stop at the first chunk it touched.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

inline constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline uint32_t bigEndian32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
}

// Rewrites the CRC of every whole chunk after the signature, up to the first
// chunk that runs past the end; bytes that are no PNG are left alone.
inline void mendPngCrcs(std::vector<uint8_t>& png) {
    if (png.size() < sizeof PNG_SIGNATURE ||
        std::memcmp(png.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0) {
        return;
    }
    size_t at = sizeof PNG_SIGNATURE;
    while (png.size() - at >= 12) {
        const uint32_t length = bigEndian32(png.data() + at);
        if (length > png.size() - at - 12) {
            return;
        }
        const uLong crc = crc32_z(0, png.data() + at + 4, size_t{4} + length);
        uint8_t* stored = png.data() + at + 8 + length;
        for (int i = 0; i < 4; ++i) {
            stored[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        }
        at += size_t{12} + length;
    }
}

} // namespace fuzz
