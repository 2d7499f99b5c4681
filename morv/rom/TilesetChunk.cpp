/*
 * Reads and writes a tile set chunk's payload. getTileset checks the tile sides, the count and
 * that all the pixels are present before it charges the budget and copies them. encode writes the
 * same fields in the same order.
 */
#include "morv/rom/TilesetChunk.h"

#include "morv/Error.h"
#include "morv/Tileset.h"
#include "morv/tools/Printable.h"

#include <string>

namespace morv::rom {

std::shared_ptr<Tileset> TilesetChunk::getTileset(AssetBudget& budget) const {
    tools::ByteReader input(*data, PAYLOAD);
    const int32_t tileWidth = input.readByte("the tile width");
    const int32_t tileHeight = input.readByte("the tile height");
    if (tileWidth == 0 || tileHeight == 0) {
        throw Error("Invalid tile size " + std::to_string(tileWidth) + " x " +
                    std::to_string(tileHeight) + " in tile set " + tools::printable(name));
    }
    // Computed in 64 bits so the product cannot overflow: a count of 3 with 8 x 8 tiles gives 192
    // bytes. A negative count gives a negative size, which require refuses.
    const int64_t size = input.readInt32("the tile count") * int64_t{tileWidth} * tileHeight;
    input.require(size, "the tile pixels");
    budget.charge(size);
    auto pixels = std::make_shared<tools::Bytes>(input.readBytes(size));
    return std::make_shared<Tileset>(tileWidth, tileHeight, std::move(pixels));
}

TilesetChunk TilesetChunk::encode(std::string name, const Tileset& tileset) {
    const int32_t count = tileset.numTiles();
    const auto& pixels = *tileset.tilesData();
    tools::ByteWriter output;
    output.writeByte(tileset.tileWidth());
    output.writeByte(tileset.tileHeight());
    output.writeInt32(count);
    // Only the first count * tileSize() bytes of the tile data are written.
    output.writeBytes(std::span(pixels).first(static_cast<size_t>(count * tileset.tileSize())));
    return TilesetChunk(std::move(name), std::make_shared<tools::Bytes>(output.take()));
}

} // namespace morv::rom
