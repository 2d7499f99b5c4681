#pragma once

// Tileset: equally sized tiles of palette indices held one after another in
// one byte buffer; tile n's pixel (x, y) is byte x + (y + n * tileHeight) *
// tileWidth, so the tiles form one picture tileWidth wide. The buffer given at
// construction is shared with the caller, not copied; addTile replaces it by
// a new one.

#include "morv/Bitmap.h"
#include "morv/IndexMap.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace morv {

class Tileset {
public:
    using Bytes = std::vector<uint8_t>;

    // With data, a tile size of 0 raises "Mod by 0 Error." and a length that
    // is no whole multiple of the tile size "Invalid tile data size". Without
    // data (or with null) the set starts with no tiles.
    Tileset(int32_t tileWidth, int32_t tileHeight, std::shared_ptr<Bytes> data = nullptr);

    int32_t tileWidth() const { return tileWidth_; }
    int32_t tileHeight() const { return tileHeight_; }
    // The buffer itself, never null.
    const std::shared_ptr<Bytes>& tilesData() const { return tilesData_; }
    // tileWidth * tileHeight, exact in 64 bits.
    int64_t tileSize() const { return tileSize_; }
    // The buffer's length over the tile size, truncated; 0 for a tile size of 0.
    int32_t numTiles() const {
        if (tilesData_->size() != countedLength_) {
            recount();
        }
        return numTiles_;
    }

    // The byte at x + (y + tile * tileHeight) * tileWidth, 0 outside the
    // buffer; x and y are not compared with the tile size.
    int32_t getIndex(int32_t tile, int32_t x, int32_t y) const {
        // A product beyond 64 bits lies outside any buffer.
        const int64_t row = int64_t{y} + int64_t{tile} * tileHeight_;
        int64_t position = 0;
        if (__builtin_mul_overflow(row, int64_t{tileWidth_}, &position) ||
            __builtin_add_overflow(position, int64_t{x}, &position)) {
            return 0;
        }
        const Bytes& bytes = *tilesData_;
        if (position < 0 || position >= static_cast<int64_t>(bytes.size())) {
            return 0;
        }
        return bytes[static_cast<size_t>(position)];
    }

    // A copy of the tile's bytes; a tile outside the buffer raises "OutsideBounds".
    Bytes getTileData(int32_t tile) const;

    // Appends a tile of exactly tileSize bytes (else "Invalid tile data size",
    // the set unchanged); its number is the old numTiles.
    void addTile(std::span<const uint8_t> data);

    // The tile's rows at (x, y) through bitmap.raster: pixels the colour map
    // holds are mapped (0 included), a resulting 0 is not written.
    Bitmap& drawTile(Bitmap& bitmap, int32_t tile, int32_t x, int32_t y,
                     const IndexMap* colorMap = nullptr) const;

private:
    void recount() const;
    // tile * tileSize, saturated to the 64-bit range.
    int64_t tileStart(int32_t tile) const;

    int32_t tileWidth_;
    int32_t tileHeight_;
    int64_t tileSize_;
    std::shared_ptr<Bytes> tilesData_;
    // numTiles is read for every pixel a tile map draws: kept for the buffer
    // length it was computed from, since the caller may resize a shared buffer.
    mutable size_t countedLength_ = 0;
    mutable int32_t numTiles_ = 0;
};

} // namespace morv
