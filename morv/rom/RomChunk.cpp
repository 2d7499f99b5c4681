/*
 * Implements the framing shared by every chunk kind. read parses one chunk's header and payload
 * and picks the subclass by kind, and write emits the same layout after checking that the name and
 * payload fit their length fields. The two require helpers build the limit errors that decoders
 * and encoders raise.
 */
#include "morv/rom/RomChunk.h"

#include "morv/Error.h"
#include "morv/rom/AudioChunk.h"
#include "morv/rom/DataChunk.h"
#include "morv/rom/FontChunk.h"
#include "morv/rom/PaletteChunk.h"
#include "morv/rom/SpriteChunk.h"
#include "morv/rom/TilemapChunk.h"
#include "morv/rom/TilesetChunk.h"
#include "morv/tools/Printable.h"

#include <limits>

namespace morv::rom {

// A null block is replaced by an empty one, so data is never null; storedSize and write
// dereference it without a check.
RomChunk::RomChunk(int32_t chunkType, std::string name, std::shared_ptr<tools::Bytes> data)
    : chunkType(chunkType), name(std::move(name)),
      data(data ? std::move(data) : std::make_shared<tools::Bytes>()) {}

std::unique_ptr<RomChunk> RomChunk::read(tools::ByteReader& input) {
    const int32_t kind = input.readByte("the chunk's kind");
    // The name's length byte is read first, so the name is at most 255 bytes and is read before
    // the data length.
    std::string name = input.readString(input.readByte("the name's length"), "the name");
    // The data length is read as s32 and passed straight to readBytes, which raises the reader's
    // errors for a negative or overlong length.
    auto data = std::make_shared<tools::Bytes>(
        input.readBytes(input.readInt32("the data length"), "the data"));
    switch (kind) {
    case PALETTE:
        return std::make_unique<PaletteChunk>(std::move(name), std::move(data));
    case TILESET:
        return std::make_unique<TilesetChunk>(std::move(name), std::move(data));
    case TILEMAP:
        return std::make_unique<TilemapChunk>(std::move(name), std::move(data));
    case SPRITE:
        return std::make_unique<SpriteChunk>(std::move(name), std::move(data));
    case FONT:
        return std::make_unique<FontChunk>(std::move(name), std::move(data));
    case DATA:
        return std::make_unique<DataChunk>(std::move(name), std::move(data));
    case AUDIO:
        return std::make_unique<AudioChunk>(std::move(name), std::move(data));
    default:
        // By this point the whole chunk, data included, has been consumed, so the caller can skip
        // an unknown kind and go on to the next chunk.
        return nullptr;
    }
}

// Both checks run before the first byte is written, so a failing chunk leaves output untouched.
void RomChunk::write(tools::ByteWriter& output) const {
    if (name.size() > MAX_NAME_BYTES) {
        throw Error("Chunk name too long (" + std::to_string(name.size()) + " bytes, at most 255)");
    }
    // The data length field is s32, so a payload above 2147483647 bytes cannot be described.
    if (data->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw Error("Chunk data too long");
    }
    output.writeByte(chunkType);
    output.writeByte(static_cast<int32_t>(name.size()));
    output.writeString(name);
    output.writeInt32(static_cast<int32_t>(data->size()));
    output.writeBytes(*data);
}

// The count is compared only against most; the chunk text goes through printable so that odd bytes
// in a name show legibly.
void RomChunk::requireAtMost(size_t count, size_t most, std::string_view what,
                             std::string_view chunk, std::string_view unit) {
    if (count > most) {
        throw Error(std::string(what) + " in " + tools::printable(chunk) + " (" +
                    std::to_string(count) + std::string(unit) + ", at most " +
                    std::to_string(most) + ")");
    }
}

void RomChunk::requireWithin(int64_t count, int64_t most, std::string_view what) {
    if (count > most) {
        throw Error(std::string(what) + " (" + std::to_string(count) + ", at most " +
                    std::to_string(most) + ")");
    }
}

} // namespace morv::rom
