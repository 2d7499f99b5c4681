#pragma once

// TilemapChunk (kind 2): the tile set's name (u8 length, UTF-8), x, y, hTiles,
// vTiles (s32 each), then vTiles lines of hTiles cells, each index (u16) and
// flipX, flipY, rot90cw (u8 each, 1 meaning set).

#include "morv/Rom.h"
#include "morv/rom/AssetBudget.h"
#include "morv/rom/RomChunk.h"

namespace morv::rom {

class TilemapChunk : public RomChunk {
public:
    TilemapChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(TILEMAP, std::move(name), std::move(data)) {}

    // The map on the tile set of its name in tilesets (none when absent), at
    // the stored x and y. Sides that are negative or above
    // RomLimits::MAX_TILEMAP_SIDE raise "Invalid tile map size: H x V"; cells
    // the payload cannot hold, the byte reader's end-of-input error; more
    // than MAX_TILEMAP_CELLS, "Too many cells (C, at most 1048576)"; all
    // before the map is built, whose lines and cells are charged to budget.
    std::shared_ptr<Tilemap> getTilemap(const TilesetMap& tilesets, AssetBudget& budget) const;
    std::shared_ptr<Tilemap> getTilemap(const TilesetMap& tilesets) const {
        AssetBudget own;
        return getTilemap(tilesets, own);
    }

    // An empty cell cannot be stored: it raises "Empty tile map cell (col: C,
    // line: L) cannot be stored"; a tile set name of more than 255 bytes
    // "Tile set name too long in tile map N (B bytes, at most 255)"; a map
    // the reader would refuse "Too many columns", "Too many lines" or "Too
    // many cells in tile map N (C, at most M)"; values outside their fields
    // "Overflow".
    static TilemapChunk encode(std::string name, const std::string& tilesetName,
                               const Tilemap& tilemap);
};

} // namespace morv::rom
