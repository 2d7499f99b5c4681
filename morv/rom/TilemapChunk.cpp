#include "morv/rom/TilemapChunk.h"

#include "morv/Error.h"
#include "morv/Tilemap.h"

namespace morv::rom {

namespace {

constexpr int64_t CELL_BYTES = 5;

} // namespace

std::shared_ptr<Tilemap> TilemapChunk::getTilemap(const TilesetMap& tilesets) const {
    tools::ByteReader input(*data);
    const std::string tilesetName = input.readString(input.readByte());
    const int32_t x = input.readInt32();
    const int32_t y = input.readInt32();
    const int32_t hTiles = input.readInt32();
    const int32_t vTiles = input.readInt32();
    if (hTiles < 0 || vTiles < 0 || hTiles > MAX_SIDE || vTiles > MAX_SIDE) {
        throw Error("Invalid tile map size: " + std::to_string(hTiles) + " x " +
                    std::to_string(vTiles));
    }
    input.require(CELL_BYTES * hTiles * vTiles);

    const auto found = tilesets.find(tilesetName);
    auto map = std::make_shared<Tilemap>(found != tilesets.end() ? found->second : nullptr, hTiles,
                                         vTiles);
    map->x = x;
    map->y = y;
    for (int32_t line = 0; line < vTiles; ++line) {
        for (int32_t col = 0; col < hTiles; ++col) {
            const int32_t index = input.readUInt16();
            const bool flipX = input.readByte() == 1;
            const bool flipY = input.readByte() == 1;
            const bool rot90cw = input.readByte() == 1;
            map->set(col, line, index, flipX, flipY, rot90cw);
        }
    }
    return map;
}

TilemapChunk TilemapChunk::encode(std::string name, const std::string& tilesetName,
                                  const Tilemap& tilemap) {
    requireAtMost(tilesetName.size(), MAX_NAME_BYTES, "Tile set name too long", "tile map " + name,
                  " bytes");
    tools::ByteWriter output;
    output.writeByte(static_cast<int32_t>(tilesetName.size()));
    output.writeString(tilesetName);
    output.writeInt32(tilemap.x);
    output.writeInt32(tilemap.y);
    output.writeInt32(tilemap.hTiles());
    output.writeInt32(tilemap.vTiles());
    for (int32_t line = 0; line < tilemap.vTiles(); ++line) {
        for (int32_t col = 0; col < tilemap.hTiles(); ++col) {
            const TileCellPtr cell = tilemap.get(col, line);
            if (!cell) {
                throw Error("Empty tile map cell (col: " + std::to_string(col) +
                            ", line: " + std::to_string(line) + ") cannot be stored");
            }
            output.writeUInt16(cell->index);
            output.writeByte(cell->flipX ? 1 : 0);
            output.writeByte(cell->flipY ? 1 : 0);
            output.writeByte(cell->rot90cw ? 1 : 0);
        }
    }
    return TilemapChunk(std::move(name), std::make_shared<tools::Bytes>(output.take()));
}

} // namespace morv::rom
