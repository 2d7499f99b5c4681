/*
 * Keeps equally sized tiles in one shared byte buffer, checking at construction that its length is
 * a whole number of tiles, and caches the tile count with the buffer length it was computed from
 * so recount runs again only when that length changes. Tile offsets come from tileStart, which
 * saturates rather than overflowing, so getTileData's bounds check rejects far or negative tiles.
 * addTile swaps in a new buffer instead of growing the shared one, and drawTile holds the current
 * buffer across the raster call.
 */
#include "morv/Tileset.h"

#include "morv/Arith.h"
#include "morv/Error.h"

#include <algorithm>

namespace morv {

namespace {

constexpr const char* INVALID_TILE_DATA_SIZE = "Invalid tile data size";

} // namespace

Tileset::Tileset(int32_t tileWidth, int32_t tileHeight, std::shared_ptr<Bytes> data)
    : tileWidth_(tileWidth), tileHeight_(tileHeight),
      tileSize_(int64_t{tileWidth} * int64_t{tileHeight}) {
    if (data) {
        if (tileSize_ == 0) {
            // Only checked when data is given: a set made without data may have a tile size of 0,
            // and recount then keeps numTiles at 0.
            throwModByZero();
        }
        if (static_cast<int64_t>(data->size()) % tileSize_ != 0) {
            throw Error(INVALID_TILE_DATA_SIZE);
        }
        tilesData_ = std::move(data);
    } else {
        tilesData_ = std::make_shared<Bytes>();
    }
    recount();
}

void Tileset::recount() const {
    countedLength_ = tilesData_->size();
    // The length over the tile size, truncated: 200 bytes of 8 x 8 tiles gives 3.
    numTiles_ = tileSize_ == 0
                    ? 0
                    : toInt(static_cast<double>(countedLength_) / static_cast<double>(tileSize_));
}

int64_t Tileset::tileStart(int32_t tile) const {
    int64_t start = 0;
    if (__builtin_mul_overflow(int64_t{tile}, tileSize_, &start)) {
        // Saturates with the product's sign, so a negative tile gives INT64_MIN and a huge one
        // INT64_MAX, both failing the caller's range check.
        return (tile < 0) != (tileSize_ < 0) ? INT64_MIN : INT64_MAX;
    }
    return start;
}

Tileset::Bytes Tileset::getTileData(int32_t tile) const {
    const Bytes& bytes = *tilesData_;
    const int64_t start = tileStart(tile);
    // The end test subtracts instead of adding, so start + tileSize never overflows: with 192
    // bytes of 64-byte tiles, tile 2 starts at 128 and passes, tile 3 at 192 fails.
    if (tileSize_ < 0 || start < 0 || start > static_cast<int64_t>(bytes.size()) - tileSize_) {
        throw Error(OUTSIDE_BOUNDS);
    }
    return Bytes(bytes.begin() + start, bytes.begin() + start + tileSize_);
}

void Tileset::addTile(std::span<const uint8_t> data) {
    if (static_cast<int64_t>(data.size()) != tileSize_) {
        throw Error(INVALID_TILE_DATA_SIZE);
    }
    // A fresh buffer, so the caller's shared one is left as it was and numTiles recounts from the
    // new length.
    auto grown = std::make_shared<Bytes>();
    grown->reserve(tilesData_->size() + data.size());
    grown->insert(grown->end(), tilesData_->begin(), tilesData_->end());
    grown->insert(grown->end(), data.begin(), data.end());
    tilesData_ = std::move(grown);
}

Bitmap& Tileset::drawTile(Bitmap& bitmap, int32_t tile, int32_t x, int32_t y,
                          const IndexMap* colorMap) const {
    // Held for the call: a seti override may add a tile, replacing the buffer.
    const std::shared_ptr<const Bytes> bytes = tilesData_;
    return bitmap.raster(x, y, *bytes, tileStart(tile), tileWidth_,
                         static_cast<double>(tileHeight_), colorMap);
}

} // namespace morv
