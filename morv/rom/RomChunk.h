#pragma once

// RomChunk: one chunk of a cartridge image: its kind, its name and its
// payload. Each kind has a subclass with the decoder that builds the engine
// object from the payload; subclasses add no state, so a chunk of any kind is
// a RomChunk with a known chunkType.
//
// Chunk layout: kind (u8), name length N (u8), name (N bytes of UTF-8),
// data length D (s32), data (D bytes).

#include "morv/tools/ByteReader.h"
#include "morv/tools/ByteWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace morv::rom {

class RomChunk {
public:
    static constexpr int32_t PALETTE = 0;
    static constexpr int32_t TILESET = 1;
    static constexpr int32_t TILEMAP = 2;
    static constexpr int32_t SPRITE = 3;
    static constexpr int32_t FONT = 4;
    static constexpr int32_t DATA = 5;
    static constexpr int32_t AUDIO = 6;
    static constexpr size_t MAX_NAME_BYTES = 255;
    // How the decoders' byte readers name what they read, so that an offset
    // in their errors is known to count from the payload's first byte.
    static constexpr const char* PAYLOAD = "the payload";

    // A null block counts as empty.
    RomChunk(int32_t chunkType, std::string name, std::shared_ptr<tools::Bytes> data);
    virtual ~RomChunk() = default;
    RomChunk(const RomChunk&) = default;
    RomChunk& operator=(const RomChunk&) = default;
    RomChunk(RomChunk&&) = default;
    RomChunk& operator=(RomChunk&&) = default;

    // Reads one chunk at the reader's position and leaves the reader after
    // it: the subclass of its kind, or null for a kind above 6 (its bytes are
    // consumed all the same). Data that runs past the end of the input raises
    // the reader's end-of-input error, a negative data length its
    // out-of-bounds error; nothing is allocated before the data is known to
    // be there.
    static std::unique_ptr<RomChunk> read(tools::ByteReader& input);

    // Writes the chunk in the layout above. A name of more than 255 bytes
    // raises "Chunk name too long (N bytes, at most 255)", a payload too large
    // for the data length "Chunk data too long"; nothing is written then.
    void write(tools::ByteWriter& output) const;
    // The bytes write() emits for a chunk of that name and payload.
    static int64_t storedSize(size_t nameBytes, size_t dataBytes) {
        return 2 + static_cast<int64_t>(nameBytes) + 4 + static_cast<int64_t>(dataBytes);
    }
    int64_t storedSize() const { return storedSize(name.size(), data->size()); }

    // For decoders and the reader's budget, whose errors the reader prefixes
    // with the chunk: a count past its limit raises "<what> (<count>, at
    // most <most>)".
    static void requireWithin(int64_t count, int64_t most, std::string_view what);

    int32_t chunkType;
    std::string name;
    std::shared_ptr<tools::Bytes> data;

protected:
    // For encoders: a count or length beyond what its field holds raises
    // "<what> in <chunk> (<count><unit>, at most <most>)", such as "Too many
    // glyphs in font t (65536, at most 65535)"; chunk, which holds the
    // chunk's name, as morv::tools::printable shows it.
    static void requireAtMost(size_t count, size_t most, std::string_view what,
                              std::string_view chunk, std::string_view unit = "");
};

} // namespace morv::rom
