/*
 * Decodes and encodes the tile map payload. The payload holds the tile set's name, the map's
 * position, its column and line counts, then one 5-byte cell per position, line by line.
 * getTilemap validates the sizes, checks that the cells are present, checks the cell limit and
 * charges the budget, all before building the map, and then fills it. encode checks every size
 * first, then writes every cell and refuses empty ones.
 */
#include "morv/rom/TilemapChunk.h"

#include "morv/Error.h"
#include "morv/Tilemap.h"

namespace morv::rom {

namespace {

// A cell is the tile index (u16) followed by three flag bytes: flip x, flip y and rotate 90
// degrees clockwise.
constexpr int64_t CELL_BYTES = 5;

// A cell's slot in its line and the cell with its control block; a line's
// vector, its count of filled cells and its allocation.
static_assert(sizeof(TileCellPtr) + sizeof(TileCell) + 32 <= RomLimits::TILEMAP_CELL_BYTES);
static_assert(sizeof(Tilemap::Line) + sizeof(int32_t) + 16 <= RomLimits::TILEMAP_LINE_BYTES);

} // namespace

std::shared_ptr<Tilemap> TilemapChunk::getTilemap(const TilesetMap& tilesets,
                                                  AssetBudget& budget) const {
    tools::ByteReader input(*data, PAYLOAD);
    const std::string tilesetName =
        input.readString(input.readByte("the tile set name's length"), "the tile set name");
    const int32_t x = input.readInt32("the map's x");
    const int32_t y = input.readInt32("the map's y");
    const int32_t hTiles = input.readInt32("the column count");
    const int32_t vTiles = input.readInt32("the line count");
    // Negative counts are refused here, so the products and charges below never see a negative
    // value.
    if (hTiles < 0 || vTiles < 0 || hTiles > RomLimits::MAX_TILEMAP_SIDE ||
        vTiles > RomLimits::MAX_TILEMAP_SIDE) {
        throw Error("Invalid tile map size: " + std::to_string(hTiles) + " x " +
                    std::to_string(vTiles));
    }
    // Each side is at most 65536, so the product, up to 2^32, fits in 64 bits.
    const int64_t cells = int64_t{hTiles} * vTiles;
    // For example, a 10 x 4 map needs 5 * 40 = 200 bytes. Presence is checked first, then the cell
    // limit, then the charges.
    input.require(CELL_BYTES * cells, "the cells");
    requireWithin(cells, RomLimits::MAX_TILEMAP_CELLS, "Too many cells");
    // Lines and cells are charged separately, so a map of many empty-width lines still pays for
    // each line.
    budget.charge(vTiles, RomLimits::TILEMAP_LINE_BYTES);
    budget.charge(cells, RomLimits::TILEMAP_CELL_BYTES);

    const auto found = tilesets.find(tilesetName);
    // An unknown tile set name yields a map with a null tile set rather than an error.
    auto map = std::make_shared<Tilemap>(found != tilesets.end() ? found->second : nullptr, hTiles,
                                         vTiles);
    map->x = x;
    map->y = y;
    for (int32_t line = 0; line < vTiles; ++line) {
        for (int32_t col = 0; col < hTiles; ++col) {
            const int32_t index = input.readUInt16();
            // Only the byte value 1 sets a flag; any other value reads as false.
            const bool flipX = input.readByte() == 1;
            const bool flipY = input.readByte() == 1;
            const bool rot90cw = input.readByte() == 1;
            // Cells are stored with the column first, in the same line-major order in which they
            // were read.
            map->set(col, line, index, flipX, flipY, rot90cw);
        }
    }
    return map;
}

TilemapChunk TilemapChunk::encode(std::string name, const std::string& tilesetName,
                                  const Tilemap& tilemap) {
    const std::string chunk = "tile map " + name;
    requireAtMost(tilesetName.size(), MAX_NAME_BYTES, "Tile set name too long", chunk, " bytes");
    requireAtMost(static_cast<size_t>(tilemap.hTiles()), RomLimits::MAX_TILEMAP_SIDE,
                  "Too many columns", chunk);
    requireAtMost(static_cast<size_t>(tilemap.vTiles()), RomLimits::MAX_TILEMAP_SIDE,
                  "Too many lines", chunk);
    // The product is computed in size_t, after each side has been checked, so it cannot overflow.
    requireAtMost(static_cast<size_t>(tilemap.hTiles()) * static_cast<size_t>(tilemap.vTiles()),
                  RomLimits::MAX_TILEMAP_CELLS, "Too many cells", chunk);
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
            // The error is thrown partway through the payload; the writer is local, so no chunk
            // results.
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
