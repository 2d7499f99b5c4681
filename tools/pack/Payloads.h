#pragma once

// The payload of each chunk kind, byte for byte as the cartridge reader reads
// it: little-endian integers, no padding.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace romtool {

class Payloads {
public:
    // 0xRRGGBB colours, index 1 first.
    static std::vector<uint8_t> palette(std::span<const uint32_t> colours);
    // One frame of width x height palette indices, no named animations.
    static std::vector<uint8_t> sprite(int width, int height, int32_t duration,
                                       std::span<const uint8_t> pixels);
    // tiles: count x tileWidth x tileHeight indices, tile after tile.
    static std::vector<uint8_t> tileset(int tileWidth, int tileHeight, int32_t count,
                                        std::span<const uint8_t> tiles);
    static std::vector<uint8_t> gridFont(int cellWidth, int cellHeight, int spacing,
                                         std::string_view charactersUtf8);
    static std::vector<uint8_t> audio(int channels, int32_t rate, int bitsPerSample,
                                      std::span<const uint8_t> samples);
};

} // namespace romtool
