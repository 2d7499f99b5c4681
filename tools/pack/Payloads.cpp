/*
 * Writes each chunk kind's payload through Out, a growing byte buffer of little-endian integers.
 * Each function writes its fields in a fixed order and then appends its raw bytes.
 */
#include "tools/pack/Payloads.h"

namespace romtool {

namespace {

class Out {
public:
    // Keeps only the low 8 bits of v.
    void u8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    // For example, 0x123456 is written as 56 34 12.
    void u24(uint32_t v) {
        u16(v);
        u8(v >> 16);
    }
    // Cast to unsigned to get two's complement, so -1 is written as FF FF FF FF.
    void s32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        u16(u);
        u16(u >> 16);
    }
    void raw(std::span<const uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }

    std::vector<uint8_t> bytes;
};

} // namespace

std::vector<uint8_t> Payloads::palette(std::span<const uint32_t> colours) {
    Out out;
    // The count takes one byte, which holds the 255-colour maximum of a palette file.
    out.u8(static_cast<uint32_t>(colours.size()));
    for (uint32_t c : colours) {
        out.u24(c);
    }
    return out.bytes;
}

std::vector<uint8_t> Payloads::sprite(int width, int height, int32_t duration,
                                      std::span<const uint8_t> pixels) {
    Out out;
    out.u8(static_cast<uint32_t>(width));
    out.u8(static_cast<uint32_t>(height));
    out.s32(1);
    // That makes 1 + 1 + 4 + 4 = 10 bytes before the width x height pixel bytes.
    out.s32(duration);
    out.raw(pixels);
    out.u16(0);
    return out.bytes;
}

std::vector<uint8_t> Payloads::tileset(int tileWidth, int tileHeight, int32_t count,
                                       std::span<const uint8_t> tiles) {
    Out out;
    out.u8(static_cast<uint32_t>(tileWidth));
    out.u8(static_cast<uint32_t>(tileHeight));
    out.s32(count);
    out.raw(tiles);
    return out.bytes;
}

std::vector<uint8_t> Payloads::gridFont(int cellWidth, int cellHeight, int spacing,
                                        std::string_view charactersUtf8) {
    Out out;
    out.u8(1);
    out.u8(static_cast<uint32_t>(cellWidth));
    out.u8(static_cast<uint32_t>(cellHeight));
    out.u8(static_cast<uint32_t>(spacing));
    // The UTF-8 byte length is written in 16 bits; Packer refuses longer strings before they reach
    // here.
    out.u16(static_cast<uint32_t>(charactersUtf8.size()));
    out.raw({reinterpret_cast<const uint8_t*>(charactersUtf8.data()), charactersUtf8.size()});
    return out.bytes;
}

std::vector<uint8_t> Payloads::audio(int channels, int32_t rate, int bitsPerSample,
                                     std::span<const uint8_t> samples) {
    Out out;
    out.u8(static_cast<uint32_t>(channels));
    out.s32(rate);
    out.u8(static_cast<uint32_t>(bitsPerSample));
    // The byte count of the samples, not the number of frames.
    out.s32(static_cast<int32_t>(samples.size()));
    out.raw(samples);
    return out.bytes;
}

} // namespace romtool
