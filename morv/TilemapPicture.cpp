#include "morv/TilemapPicture.h"

#include "morv/DirectTarget.h"
#include "morv/IndexMap.h"
#include "morv/Tilemap.h"
#include "morv/TilemapSampling.h"
#include "morv/Tileset.h"

#include <algorithm>
#include <cstring>

namespace morv {

namespace {

// Whether drawing through the colour map stores the byte 0 for a colour that
// is not 0 (256, say): the picture keeps 0 for "nothing drawn" and cannot
// hold such a pixel.
bool storesHiddenZero(const IndexMap& colors) {
    for (int32_t p = 0; p < 256; ++p) {
        const int32_t c = colors.get(p);
        if (c != 0 && (c & 0xFF) == 0) {
            return true;
        }
    }
    return false;
}

// The eight bytes of a word in the opposite order in memory.
uint64_t reversedBytes(uint64_t word) {
    uint64_t reversed = 0;
    for (int i = 0; i < 8; ++i, word >>= 8) {
        reversed = reversed << 8 | (word & 0xFF);
    }
    return reversed;
}

// Copies a line of cells into its clear rows of the picture, tile row by tile
// row, when every cell is plain: a tile of the set, not turned, without a
// colour map of its own. On clear rows a copy stores what drawing would, a 0
// of the tile included. False, having written nothing, when a cell is not.
bool copyPlainLine(const Tilemap& map, const Tilemap::Line& cells, size_t columns, uint8_t* rows,
                   int64_t pixelWidth) {
    const Tileset& tileset = *map.tileset;
    const int32_t numTiles = tileset.numTiles();
    const IndexMap* indexMap = map.indexMap.get();
    for (size_t col = 0; col < columns; ++col) {
        const TileCell* cell = cells[col].get();
        // A number past the set draws nothing, as in the renderer.
        if (!cell || cell->index >= numTiles) {
            continue;
        }
        const int32_t tile = indexMap ? indexMap->get(cell->index) : cell->index;
        if (tile < 0 || tile >= numTiles || cell->rot90cw ||
            DirectTarget::pixelMap(cell->colorMap.get())) {
            return false;
        }
    }
    const int64_t tileWidth = tileset.tileWidth();
    const int64_t tileHeight = tileset.tileHeight();
    const uint8_t* bytes = tileset.tilesData()->data();
    for (size_t col = 0; col < columns; ++col) {
        const TileCell* cell = cells[col].get();
        if (!cell || cell->index >= numTiles) {
            continue;
        }
        const int64_t tile = indexMap ? indexMap->get(cell->index) : cell->index;
        const uint8_t* base = bytes + tile * tileset.tileSize();
        uint8_t* out = rows + static_cast<int64_t>(col) * tileWidth;
        for (int64_t r = 0; r < tileHeight; ++r, out += pixelWidth) {
            const uint8_t* from = base + (cell->flipY ? tileHeight - 1 - r : r) * tileWidth;
            if (tileWidth == 8) {
                // The common tile, one word a row (a call per row would cost more).
                uint64_t word;
                std::memcpy(&word, from, 8);
                if (cell->flipX) {
                    word = reversedBytes(word);
                }
                std::memcpy(out, &word, 8);
            } else if (cell->flipX) {
                std::reverse_copy(from, from + tileWidth, out);
            } else {
                std::memcpy(out, from, static_cast<size_t>(tileWidth));
            }
        }
    }
    return true;
}

} // namespace

TilemapPicture::CellKey TilemapPicture::CellKey::of(const TileCell* cell) {
    CellKey key;
    if (cell) {
        key.index = cell->index;
        key.kind = static_cast<uint8_t>(1 | (cell->flipX ? 2 : 0) | (cell->flipY ? 4 : 0) |
                                        (cell->rot90cw ? 8 : 0));
        key.colorStamp = cell->colorMap ? cell->colorMap->stamp() : 0;
    }
    return key;
}

std::optional<int64_t> TilemapPicture::copyable(const Tilemap& map) {
    const Tileset* tileset = map.tileset.get();
    if (!tileset || !map.keepsEveryLine()) {
        return std::nullopt;
    }
    const int64_t tileWidth = tileset->tileWidth();
    const int64_t tileHeight = tileset->tileHeight();
    const int64_t hTiles = map.hTiles();
    const int64_t vTiles = map.vTiles();
    if (tileWidth <= 0 || tileHeight <= 0 || hTiles <= 0 || vTiles <= 0 ||
        hTiles > MAX_CELLS / vTiles || static_cast<int64_t>(map.map().size()) < vTiles ||
        tileset->tilesData()->size() > MAX_TILE_BYTES) {
        return std::nullopt;
    }
    // Each factor is below 2^32, so neither product overflows.
    const int64_t pixelWidth = tileWidth * hTiles;
    const int64_t pixelHeight = tileHeight * vTiles;
    if (pixelWidth > Bitmap::MAX_SIDE || pixelHeight > Bitmap::MAX_SIDE ||
        pixelWidth * pixelHeight > MAX_PIXELS) {
        return std::nullopt;
    }
    return tilemapSampling::integerScroll(map.scrollX, static_cast<double>(pixelWidth));
}

void TilemapPicture::follow(const Tilemap& map) {
    const Tileset& tileset = *map.tileset;
    const Tileset::Bytes& bytes = *tileset.tilesData();
    const uint64_t indexStamp = map.indexMap ? map.indexMap->stamp() : 0;
    if (tileWidth_ == tileset.tileWidth() && tileHeight_ == tileset.tileHeight() &&
        hTiles_ == map.hTiles() && vTiles_ == map.vTiles() && indexStamp_ == indexStamp &&
        bytes.size() == tileBytes_.size() &&
        (bytes.empty() || std::memcmp(bytes.data(), tileBytes_.data(), bytes.size()) == 0)) {
        return;
    }
    tileWidth_ = tileset.tileWidth();
    tileHeight_ = tileset.tileHeight();
    hTiles_ = map.hTiles();
    vTiles_ = map.vTiles();
    indexStamp_ = indexStamp;
    tileBytes_.assign(bytes.begin(), bytes.end());
    const auto lines = static_cast<size_t>(vTiles_);
    lineDrawn_.assign(lines, 0);
    lineExact_.assign(lines, 1);
    cells_.assign(lines * static_cast<size_t>(hTiles_), CellKey{});
    rowFilled_.assign(static_cast<size_t>(tileHeight_) * lines, 0);
    // Made when a line first holds a cell: a layer without any (the one the
    // units stand on) needs no picture.
    if (pixels_ && (pixels_->width() != pictureWidth() || pixels_->height() != pictureHeight())) {
        pixels_.reset();
    }
}

bool TilemapPicture::refresh(const Tilemap& map, int64_t line) {
    const Tilemap::Line& cells = map.map()[static_cast<size_t>(line)];
    const auto columns = static_cast<size_t>(hTiles_);
    CellKey* keys = &cells_[static_cast<size_t>(line) * columns];
    if (lineDrawn_[static_cast<size_t>(line)]) {
        size_t col = 0;
        while (col < columns && CellKey::of(cells[col].get()) == keys[col]) {
            ++col;
        }
        if (col == columns) {
            return lineExact_[static_cast<size_t>(line)] != 0;
        }
    }
    bool exact = true;
    bool any = false;
    for (size_t col = 0; col < columns; ++col) {
        const TileCell* cell = cells[col].get();
        keys[col] = CellKey::of(cell);
        any = any || cell;
        if (exact && cell && cell->colorMap && storesHiddenZero(*cell->colorMap)) {
            exact = false;
        }
    }
    lineExact_[static_cast<size_t>(line)] = exact ? 1 : 0;
    lineDrawn_[static_cast<size_t>(line)] = 1;
    ++linesDrawn_;
    const int64_t top = line * tileHeight_;
    uint8_t* filled = &rowFilled_[static_cast<size_t>(top)];
    if (!any) {
        std::fill(filled, filled + tileHeight_, uint8_t{0});
        return exact;
    }

    // The line's rows cleared, then drawn.
    if (!pixels_) {
        pixels_.emplace(pictureWidth(), pictureHeight());
    }
    Bitmap& pixels = *pixels_;
    const int64_t pixelWidth = pixels.width();
    uint8_t* rows = pixels.data().data() + top * pixelWidth;
    std::fill(rows, rows + tileHeight_ * pixelWidth, uint8_t{0});
    if (!copyPlainLine(map, cells, columns, rows, pixelWidth)) {
        // Drawn by the renderer itself, unscrolled.
        TilemapOptions unscrolled;
        unscrolled.scrollX = 0.0;
        unscrolled.scrollY = static_cast<double>(top);
        unscrolled.wrapX = false;
        unscrolled.wrapY = false;
        Tilemap::tilemap(pixels, map, 0, static_cast<int32_t>(top),
                         static_cast<int32_t>(pixelWidth), tileHeight_, nullptr, unscrolled);
    }
    for (int64_t r = 0; r < tileHeight_; ++r) {
        // Every byte or'ed together, which vectorises where a search would not.
        const uint8_t* row = rows + r * pixelWidth;
        uint8_t bits = 0;
        for (int64_t c = 0; c < pixelWidth; ++c) {
            bits |= row[c];
        }
        filled[r] = bits != 0 ? 1 : 0;
    }
    return exact;
}

void TilemapPicture::draw(Bitmap& target, const Tilemap& map) {
    copied_ = false;
    const DirectTarget direct = DirectTarget::of(target);
    const std::optional<int64_t> shift = direct ? copyable(map) : std::nullopt;
    if (!shift) {
        Tilemap::tilemap(target, map);
        return;
    }
    follow(map);

    // The window's lines as the renderer walks them; every tile line shown
    // is brought up to date before anything is copied.
    const int64_t top = map.y;
    const int64_t firstLine = std::max<int64_t>(0, -top);
    const int64_t endLine = std::min<int64_t>(map.height, direct.height() - top);
    const int64_t firstColumn = std::max<int64_t>(0, -int64_t{map.x});
    const int64_t endColumn = std::min<int64_t>(map.width, direct.width() - map.x);
    const auto pixelHeight = static_cast<double>(pictureHeight());
    sourceRows_.clear();
    int64_t lastLine = -1;
    for (int64_t n = firstLine; n < endLine; ++n) {
        double v = static_cast<double>(n) + map.scrollY;
        if (map.wrapY) {
            v = tilemapSampling::wrapReal(v, pixelHeight);
        }
        int64_t row = -1;
        // Also rejects a NaN, from a NaN or infinite scroll.
        if (v >= 0 && v < pixelHeight && firstColumn < endColumn) {
            row = static_cast<int64_t>(v);
            const int64_t line = row / tileHeight_;
            if (line != lastLine) {
                lastLine = line;
                if (!refresh(map, line)) {
                    Tilemap::tilemap(target, map);
                    return;
                }
            }
            if (!rowFilled_[static_cast<size_t>(row)]) {
                row = -1;
            }
        }
        sourceRows_.push_back(row);
    }
    copyRows(direct, map, *shift);
    copied_ = true;
}

void TilemapPicture::copyRows(const DirectTarget& direct, const Tilemap& map, int64_t shift) {
    const int64_t left = map.x;
    const int64_t pixelWidth = pictureWidth();
    int64_t first = std::max<int64_t>(0, -left);
    int64_t end = std::min<int64_t>(map.width, direct.width() - left);
    if (!map.wrapX) {
        first = std::max(first, -shift);
        end = std::min(end, pixelWidth - shift);
    }
    if (first >= end) {
        return;
    }
    const int64_t firstLine = std::max<int64_t>(0, -int64_t{map.y});
    const int64_t start = DirectTarget::floorMod64(first + shift, pixelWidth);
    if (!pixels_) {
        return;
    }
    const uint8_t* pixels = pixels_->data().data();
    for (size_t i = 0; i < sourceRows_.size(); ++i) {
        const int64_t row = sourceRows_[i];
        if (row < 0) {
            continue;
        }
        const DirectTarget::Row out = direct.row(map.y + firstLine + static_cast<int64_t>(i));
        if (!out) {
            continue;
        }
        const uint8_t* from = pixels + row * pixelWidth;
        // The columns k + shift, wrapped into the map: one run to its right
        // edge, then whole turns from its left one.
        int64_t source = start;
        for (int64_t k = first; k < end;) {
            const int64_t length = std::min(end - k, pixelWidth - source);
            const uint8_t* run = from + source;
            out.forEachSpan(left + k, length, [&](int64_t at, int64_t column, int64_t n) {
                out.copy(column, run + at, n);
            });
            k += length;
            source = 0;
        }
    }
}

} // namespace morv
