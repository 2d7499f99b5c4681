#pragma once

// TilesetChunk (kind 1): tileWidth (u8), tileHeight (u8), count t (s32), then
// t * tileWidth * tileHeight pixel bytes, the tiles one after another.

#include "morv/rom/AssetBudget.h"
#include "morv/rom/RomChunk.h"

namespace morv {
class Tileset;
}

namespace morv::rom {

class TilesetChunk : public RomChunk {
public:
    TilesetChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(TILESET, std::move(name), std::move(data)) {}

    // A tile side of 0 raises "Invalid tile size W x H in tile set N" (N as
    // morv::tools::printable shows the name); pixels cut short the byte
    // reader's end-of-input error, a negative count its out-of-bounds error.
    // The pixels are charged to budget.
    std::shared_ptr<Tileset> getTileset(AssetBudget& budget) const;
    std::shared_ptr<Tileset> getTileset() const {
        AssetBudget own;
        return getTileset(own);
    }

    // Tile sides must fit a byte ("Overflow").
    static TilesetChunk encode(std::string name, const Tileset& tileset);
};

} // namespace morv::rom
