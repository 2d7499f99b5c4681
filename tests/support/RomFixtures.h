#pragma once

// Cartridge images built byte by byte, independent of the image writer, so
// that a reader bug and a writer bug cannot cancel out.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace test::rom {

using Bytes = std::vector<uint8_t>;

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

inline const Bytes MAGIC = {'Q', 'O', 'V', 'M'};

// The smallest useful image: the magic and one palette chunk "palette" with
// the one colour 0xFF8000. 21 bytes.
inline Bytes workedExample() {
    return cat({MAGIC,
                {0x00, 0x07, 'p', 'a', 'l', 'e', 't', 't', 'e'}, // kind 0, name
                {0x04, 0x00, 0x00, 0x00},                        // data length 4
                {0x01, 0x00, 0x80, 0xFF}});                      // one colour: B, G, R
}

// One chunk of every kind:
//   palette "p": 0xFF8000, 0x112233
//   tile set "ts": two 2 x 2 tiles, pixels 1..8
//   tile map "tm" on "ts" at (5, -6), 2 x 1 cells: {1, flipX}, {0, flipY, rot90cw}
//   sprite "font:g": 4 x 2, one frame of 100 ms, pixels 1..8, animation "idle" 0..0 ping-pong
//   grid font "g": 2 x 2 cells, spacing 1, characters "AB"
//   glyph-table font "t" (no sheet): base 5, line height 7, glyph 'A' at (2, 0),
//       offsets (-1, 1), advance 3, 2 x 2
//   data "d": "abc"
//   audio "a": stereo 16-bit 44100 Hz, frames (-32768, 32767), (1, -1)
inline Bytes everyKind() {
    return cat({
        MAGIC,
        {0x00, 0x01, 'p', 0x07, 0x00, 0x00, 0x00}, // palette
        {0x02, 0x00, 0x80, 0xFF, 0x33, 0x22, 0x11},
        {0x01, 0x02, 't', 's', 0x0E, 0x00, 0x00, 0x00}, // tile set
        {0x02, 0x02, 0x02, 0x00, 0x00, 0x00},
        {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
        {0x02, 0x02, 't', 'm', 0x1D, 0x00, 0x00, 0x00}, // tile map
        {0x02, 't', 's'},
        {0x05, 0x00, 0x00, 0x00, 0xFA, 0xFF, 0xFF, 0xFF},                   // x 5, y -6
        {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},                   // 2 x 1
        {0x01, 0x00, 0x01, 0x00, 0x00},                                     // cell (0, 0)
        {0x00, 0x00, 0x00, 0x01, 0x01},                                     // cell (1, 0)
        {0x03, 0x06, 'f', 'o', 'n', 't', ':', 'g', 0x23, 0x00, 0x00, 0x00}, // sprite
        {0x04, 0x02, 0x01, 0x00, 0x00, 0x00},                               // 4 x 2, 1 frame
        {0x64, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
        {0x01, 0x00, 0x04, 0x00, 'i', 'd', 'l', 'e'}, // one animation
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02},
        {0x04, 0x01, 'g', 0x08, 0x00, 0x00, 0x00}, // grid font
        {0x01, 0x02, 0x02, 0x01, 0x02, 0x00, 'A', 'B'},
        {0x04, 0x01, 't', 0x10, 0x00, 0x00, 0x00}, // glyph-table font
        {0x00, 0x05, 0x07, 0x01, 0x00},
        {0x41, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x03, 0x02, 0x02},
        {0x05, 0x01, 'd', 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'}, // data
        {0x06, 0x01, 'a', 0x12, 0x00, 0x00, 0x00},                // audio
        {0x02, 0x44, 0xAC, 0x00, 0x00, 0x10, 0x08, 0x00, 0x00, 0x00},
        {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00, 0xFF, 0xFF},
    });
}

inline Bytes le16(int32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

inline Bytes le32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// Appends to image one chunk of that kind and name whose payload is head
// followed by zeros zero bytes: the large images below are mostly zeros, and
// are built in place.
inline void appendChunk(Bytes& image, uint8_t kind, std::string_view name, const Bytes& head,
                        size_t zeros = 0) {
    image.push_back(kind);
    image.push_back(static_cast<uint8_t>(name.size()));
    image.insert(image.end(), name.begin(), name.end());
    const Bytes length = le32(static_cast<int32_t>(head.size() + zeros));
    image.insert(image.end(), length.begin(), length.end());
    image.insert(image.end(), head.begin(), head.end());
    image.resize(image.size() + zeros, 0);
}

// Payload heads of chunks that claim large counts; the zeros after them
// complete them.
// A sprite of w x h pixels and `frames` frames: 4 + w * h zeros a frame,
// then 2 for the animation count.
inline Bytes spriteHead(uint8_t w, uint8_t h, int32_t frames) {
    return cat({{w, h}, le32(frames)});
}
inline size_t spriteZeros(uint8_t w, uint8_t h, int32_t frames) {
    return static_cast<size_t>(frames) * (4 + size_t{w} * h) + 2;
}
// A tile map of hTiles x vTiles cells on no tile set: 5 zeros a cell.
inline Bytes tilemapHead(int32_t hTiles, int32_t vTiles) {
    return cat({{0}, le32(0), le32(0), le32(hTiles), le32(vTiles)});
}
inline size_t tilemapZeros(int32_t hTiles, int32_t vTiles) {
    return size_t{5} * static_cast<size_t>(hTiles) * static_cast<size_t>(vTiles);
}

// A sound of `frames` frames of 8-bit mono at rate: one zero a frame.
inline Bytes soundHead(int32_t rate, int32_t frames) {
    return cat({{1}, le32(rate), {8}, le32(frames)});
}

// The worked example followed by one large chunk.
inline Bytes withChunk(uint8_t kind, std::string_view name, const Bytes& head, size_t zeros) {
    Bytes image = workedExample();
    image.reserve(image.size() + 6 + name.size() + head.size() + zeros);
    appendChunk(image, kind, name, head, zeros);
    return image;
}

// One zlib stream of head followed by zeros zero bytes, deflated piece by
// piece: a bomb, or a large image, without ever holding what it inflates to.
// Level 1 is quick; level 9 about four times smaller.
inline Bytes deflatedWithZeros(const Bytes& head, size_t zeros, int level = 1) {
    z_stream s{};
    deflateInit(&s, level);
    const Bytes block(1 << 16, 0);
    Bytes out;
    uint8_t buffer[1 << 14];
    const auto pour = [&](const uint8_t* data, size_t n, int flush) {
        s.next_in = const_cast<Bytef*>(data);
        s.avail_in = static_cast<uInt>(n);
        do {
            s.next_out = buffer;
            s.avail_out = sizeof buffer;
            deflate(&s, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - s.avail_out));
        } while (s.avail_out == 0);
    };
    pour(head.data(), head.size(), Z_NO_FLUSH);
    do {
        const size_t feed = std::min(zeros, block.size());
        zeros -= feed;
        pour(block.data(), feed, zeros == 0 ? Z_FINISH : Z_NO_FLUSH);
    } while (zeros > 0);
    deflateEnd(&s);
    return out;
}

// The image withChunk builds, deflated without being built.
inline Bytes deflatedWithChunk(uint8_t kind, std::string_view name, const Bytes& head, size_t zeros,
                               int level = 1) {
    Bytes start = workedExample();
    appendChunk(start, kind, name, head);
    // The data length counts the zeros too.
    const Bytes length = le32(static_cast<int32_t>(head.size() + zeros));
    std::copy(length.begin(), length.end(), start.end() - head.size() - 4);
    return deflatedWithZeros(start, zeros, level);
}

} // namespace test::rom
