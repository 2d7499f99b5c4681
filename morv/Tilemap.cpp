/*
 * Stores a grid of shared tile cells and draws it into a bitmap line by line. Every cell write
 * passes through store, which keeps a per-line count of filled cells; the renderer skips any line
 * whose count is zero. For each window line, tilemap calls the raster interrupt first, then reads
 * scroll and wrap and finds the tile line. When the horizontal scroll is integral and the bitmap
 * offers a direct row, drawLineDirect copies whole tile runs. Otherwise the line is drawn pixel by
 * pixel, with a CellRow worked out once per tile column. tilePixel and CellRow share one mapping:
 * quarter turn, then flips.
 */
#include "morv/Tilemap.h"

#include "morv/DirectTarget.h"
#include "morv/Error.h"
#include "morv/TilemapSampling.h"

#include <algorithm>
#include <string>
#include <utility>

namespace morv {

// A callable separate from the one builtInInterrupt returns, though it gives the same result for
// every line.
RasterInterrupt noneInterruptFunc = [](int32_t, int32_t) { return InterruptResult::NONE; };

namespace {

using tilemapSampling::integerScroll;
using tilemapSampling::wrapReal;

// What a new map's interrupt is; one callable, so that a map can tell it from
// any other.
const RasterInterrupt& builtInInterrupt() {
    // A function-local static is built on first use, so every new map's default refers to this one
    // object and keepsEveryLine can recognise it.
    static const RasterInterrupt keep = [](int32_t, int32_t) { return InterruptResult::NONE; };
    return keep;
}

// Clamps into the int32 range; 70000 tiles of 40000 pixels gives 2.8e9, which becomes INT32_MAX.
int32_t saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The pixel shown at (x, y) of a cell's tile: quarter turn, then flips. In 64
// bits, so that no argument can overflow; a position beyond 32 bits lies
// outside every tile set.
int32_t tilePixel(const Tileset& tileset, const TileCell& cell, int32_t tile, int64_t x,
                  int64_t y) {
    // Trace on an 8x8 tile with rot90cw: shown (0, 0) gives sx 0, sy 7, the source's bottom-left,
    // as a clockwise turn should. Adding flipX then makes sx 7.
    const int64_t tw = tileset.tileWidth();
    const int64_t th = tileset.tileHeight();
    int64_t sx = x;
    int64_t sy = y;
    if (cell.rot90cw) {
        sx = y;
        sy = tw - 1 - x;
    }
    if (cell.flipX) {
        sx = tw - 1 - sx;
    }
    if (cell.flipY) {
        sy = th - 1 - sy;
    }
    // A source position past 32 bits yields 0 rather than a truncated coordinate.
    if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) {
        return 0;
    }
    return tileset.getIndex(tile, static_cast<int32_t>(sx), static_cast<int32_t>(sy));
}

// How the pixels of one cell are read along one line of the tile.
struct CellRow {
    enum class Read : uint8_t {
        NONE,    // empty, or a tile number at or past numTiles: nothing drawn
        DIRECT,  // base[start + step * column]: the tile lies wholly in the buffer
        GENERAL, // tilePixel, for tiles outside the buffer and turned non-square tiles
    };
    Read read = Read::NONE;
    const TileCell* cell = nullptr;
    int32_t tile = 0;
    const uint8_t* base = nullptr;
    int64_t start = 0;
    int64_t step = 0;
    const IndexMap* colors = nullptr;

    static CellRow of(const TileCell* cell, const Tileset& tileset, int32_t numTiles,
                      const IndexMap* indexMap, const IndexMap* callColors, int32_t rowInTile) {
        CellRow row;
        // The bound tests the cell's own number, before the index map.
        if (!cell || cell->index >= numTiles) {
            return row;
        }
        row.cell = cell;
        row.tile = indexMap ? indexMap->get(cell->index) : cell->index;
        row.colors = cell->colorMap ? cell->colorMap.get() : callColors;
        const int64_t tw = tileset.tileWidth();
        const int64_t th = tileset.tileHeight();
        // A tile number still out of range after the index map, or a turned non-square tile, is
        // read through tilePixel pixel by pixel.
        if (row.tile < 0 || row.tile >= numTiles || (cell->rot90cw && tw != th)) {
            row.read = Read::GENERAL;
            return row;
        }
        // The same positions as tilePixel, as a line through the tile.
        row.read = Read::DIRECT;
        // Tile data is addressed as consecutive blocks of tileSize() bytes, starting at the mapped
        // tile.
        row.base = tileset.tilesData()->data() + row.tile * tileset.tileSize();
        if (!cell->rot90cw) {
            // Example with tw = th = 8, row 2, flipY and flipX: sy is 5, start is 47 and step is
            // -1, so columns 0..7 read bytes 47 down to 40.
            const int64_t sy = cell->flipY ? th - 1 - rowInTile : rowInTile;
            row.start = sy * tw + (cell->flipX ? tw - 1 : 0);
            row.step = cell->flipX ? -1 : 1;
        } else {
            // With a turn, the row is a column of the source. For tw = th = 4, row 1, no flips:
            // start is 13 and step is -4, so columns 0..3 read 13, 9, 5, 1. flipY gives start (th
            // - tw) * tw + sx, which is sx here, and step +tw.
            const int64_t sx = cell->flipX ? tw - 1 - rowInTile : rowInTile;
            row.start = (cell->flipY ? th - tw : tw - 1) * tw + sx;
            row.step = cell->flipY ? tw : -tw;
        }
        return row;
    }

    // The colour drawn for the pixel columnInTile of this row of the tile.
    int32_t colorAt(const Tileset& tileset, int32_t rowInTile, int64_t columnInTile) const {
        // Must not be called on a NONE row, whose cell is null; both callers skip such rows.
        const int32_t p = read == Read::DIRECT
                              ? base[start + step * columnInTile]
                              : tilePixel(tileset, *cell, tile, columnInTile, rowInTile);
        return colors ? colors->get(p) : p;
    }
};

// One line of the map drawn straight into the target's row: tile by tile,
// each tile's stretch of the line in one go.
void drawLineDirect(const DirectTarget::Row& target, const Tilemap::Line& cells, int64_t hTiles,
                    const Tileset& tileset, int32_t numTiles, const IndexMap* indexMap,
                    const IndexMap* colorMap, int32_t rowInTile, int64_t left, int64_t firstColumn,
                    int64_t endColumn, int64_t shift, int64_t pixelWidth, bool wrapX) {
    // Without wrapping, k is clipped so that k + shift stays within [0, pixelWidth). A shift of
    // -10 starts drawing at window column 10.
    int64_t k = firstColumn;
    int64_t end = endColumn;
    if (!wrapX) {
        k = std::max(k, -shift);
        end = std::min(end, pixelWidth - shift);
    }
    if (k >= end) {
        return;
    }
    const int64_t tileWidth = tileset.tileWidth();
    // The source column of the first drawn pixel, brought into the map's width so that wrapping
    // works from the start.
    int64_t source = DirectTarget::floorMod64(k + shift, pixelWidth);
    // Followed along rather than divided out for every tile.
    int64_t tileColumn = source / tileWidth;
    int64_t columnInTile = source % tileWidth;
    while (k < end) {
        // A run stops at the window's end, the tile's right edge or the map's right edge. With tw
        // 8, columnInTile 5 and room elsewhere, it is 3 pixels.
        const int64_t length = std::min({end - k, tileWidth - columnInTile, pixelWidth - source});
        const TileCell* cell =
            tileColumn < hTiles ? cells[static_cast<size_t>(tileColumn)].get() : nullptr;
        const CellRow row = CellRow::of(cell, tileset, numTiles, indexMap, colorMap, rowInTile);
        if (row.read == CellRow::Read::DIRECT) {
            const uint8_t* base = row.base + row.start + row.step * columnInTile;
            const int64_t step = row.step;
            const IndexMap* colors = DirectTarget::pixelMap(row.colors);
            target.forEachSpan(left + k, length, [&](int64_t i, int64_t column, int64_t n) {
                const uint8_t* p = base + step * i;
                // A forward read with no colour map is copied as one block; every other case puts
                // pixels one by one, through the map when there is one.
                if (step == 1 && !colors) {
                    target.copy(column, p, n);
                    return;
                }
                if (colors) {
                    for (int64_t j = 0; j < n; ++j, p += step) {
                        target.put(column + j, colors->get(*p));
                    }
                } else {
                    for (int64_t j = 0; j < n; ++j, p += step) {
                        target.put(column + j, *p);
                    }
                }
            });
        } else if (row.read == CellRow::Read::GENERAL) {
            target.forEachSpan(left + k, length, [&](int64_t i, int64_t column, int64_t n) {
                for (int64_t j = 0; j < n; ++j) {
                    target.put(column + j, row.colorAt(tileset, rowInTile, columnInTile + i + j));
                }
            });
        }
        k += length;
        source += length;
        columnInTile += length;
        // Reaching the map's right edge restarts at tile column 0, so with wrapping the next run
        // continues from the left edge.
        if (source == pixelWidth) {
            source = 0;
            tileColumn = 0;
            columnInTile = 0;
        } else if (columnInTile == tileWidth) {
            ++tileColumn;
            columnInTile = 0;
        }
    }
}

} // namespace

Tilemap::Tilemap(std::shared_ptr<Tileset> tileset, int32_t hTiles, int32_t vTiles,
                 std::optional<int32_t> width, std::optional<int32_t> height,
                 std::shared_ptr<IndexMap> colorMap, std::shared_ptr<IndexMap> indexMap)
    : tileset(std::move(tileset)),
      colorMap(colorMap ? std::move(colorMap) : std::make_shared<IndexMap>()),
      indexMap(indexMap ? std::move(indexMap) : std::make_shared<IndexMap>()),
      width(width           ? *width
            : this->tileset ? saturate(int64_t{hTiles} * this->tileset->tileWidth())
                            : 100),
      height(height          ? *height
             : this->tileset ? saturate(int64_t{vTiles} * this->tileset->tileHeight())
                             : 100),
      rasterInrpt(builtInInterrupt()) {
    // hTiles_ and vTiles_ are still 0 here; resize builds vTiles empty lines of hTiles null cells,
    // with zero fill counts.
    resize(hTiles, vTiles);
}

Tilemap::Tilemap(Tilemap&& other) noexcept
    : tileset(std::move(other.tileset)), colorMap(std::move(other.colorMap)),
      indexMap(std::move(other.indexMap)), name(std::move(other.name)), x(other.x), y(other.y),
      width(other.width), height(other.height), scrollX(other.scrollX), scrollY(other.scrollY),
      wrapX(other.wrapX), wrapY(other.wrapY), rasterInrpt(std::move(other.rasterInrpt)),
      hTiles_(std::exchange(other.hTiles_, 0)), vTiles_(std::exchange(other.vTiles_, 0)),
      map_(std::move(other.map_)), filled_(std::move(other.filled_)) {
    // Moved-from vectors are only valid with unspecified contents, so they are cleared to match
    // the 0 x 0 size.
    other.map_.clear();
    other.filled_.clear();
}

Tilemap& Tilemap::operator=(Tilemap&& other) noexcept {
    if (this != &other) {
        tileset = std::move(other.tileset);
        colorMap = std::move(other.colorMap);
        indexMap = std::move(other.indexMap);
        name = std::move(other.name);
        x = other.x;
        y = other.y;
        width = other.width;
        height = other.height;
        scrollX = other.scrollX;
        scrollY = other.scrollY;
        wrapX = other.wrapX;
        wrapY = other.wrapY;
        rasterInrpt = std::move(other.rasterInrpt);
        hTiles_ = std::exchange(other.hTiles_, 0);
        vTiles_ = std::exchange(other.vTiles_, 0);
        map_ = std::move(other.map_);
        filled_ = std::move(other.filled_);
        other.map_.clear();
        other.filled_.clear();
    }
    return *this;
}

bool Tilemap::keepsEveryLine() const {
    return rasterInrpt.sameAs(builtInInterrupt());
}

int32_t Tilemap::pixelWidth() const {
    // Multiplied in 64 bits, then clamped, so a large grid cannot overflow.
    return tileset ? saturate(int64_t{tileset->tileWidth()} * hTiles_) : 0;
}

int32_t Tilemap::pixelHeight() const {
    return tileset ? saturate(int64_t{tileset->tileHeight()} * vTiles_) : 0;
}

void Tilemap::clear() {
    // Going through store lowers filled_. Hidden cells beyond hTiles stay, so their line's count
    // can stay above zero.
    for (int32_t line = 0; line < vTiles_; ++line) {
        for (int32_t col = 0; col < hTiles_; ++col) {
            store(static_cast<size_t>(line), static_cast<size_t>(col), nullptr);
        }
    }
}

Tilemap Tilemap::clone() const {
    // A null index map makes the constructor create a fresh one. Width and height are recomputed
    // from the tile set.
    Tilemap copy(tileset, hTiles_, vTiles_, std::nullopt, std::nullopt, colorMap, nullptr);
    for (int32_t line = 0; line < vTiles_; ++line) {
        for (int32_t col = 0; col < hTiles_; ++col) {
            // Only cells inside the hTiles x vTiles grid are copied; hidden cells are not.
            if (const TileCellPtr& cell =
                    map_[static_cast<size_t>(line)][static_cast<size_t>(col)]) {
                copy.set(col, line, cell->index, cell->flipX, cell->flipY, cell->rot90cw, nullptr,
                         cell->data);
            }
        }
    }
    return copy;
}

void Tilemap::fill(int32_t index) {
    // set makes a separate cell for each position, so later edits to one cell do not reach the
    // others.
    for (int32_t line = 0; line < vTiles_; ++line) {
        for (int32_t col = 0; col < hTiles_; ++col) {
            set(col, line, index);
        }
    }
}

void Tilemap::fullscreen(const Bitmap& bitmap) {
    x = 0;
    y = 0;
    width = bitmap.width();
    height = bitmap.height();
}

void Tilemap::empty(int32_t col, int32_t line) {
    // Bounds are checked against the stored lines, not hTiles and vTiles, so hidden cells can be
    // emptied.
    if (line < 0 || static_cast<size_t>(line) >= map_.size()) {
        return;
    }
    const Line& cells = map_[static_cast<size_t>(line)];
    if (col >= 0 && static_cast<size_t>(col) < cells.size()) {
        store(static_cast<size_t>(line), static_cast<size_t>(col), nullptr);
    }
}

void Tilemap::place(int32_t col, int32_t line, TileCellPtr cell) {
    if (!inBounds(col, line)) {
        throw Error("Out of tile map bounds (col: " + std::to_string(col) +
                    ", line: " + std::to_string(line) + ", size: " + std::to_string(hTiles_) +
                    " x " + std::to_string(vTiles_) + ")");
    }
    // Goes through store so that the line's fill count follows the change.
    store(static_cast<size_t>(line), static_cast<size_t>(col), std::move(cell));
}

void Tilemap::store(size_t line, size_t col, TileCellPtr cell) {
    TileCellPtr& slot = map_[line][col];
    // Filled replaced by filled adds 0, filled emptied subtracts 1 and empty filled adds 1.
    filled_[line] += (cell ? 1 : 0) - (slot ? 1 : 0);
    slot = std::move(cell);
}

TileCellPtr Tilemap::set(int32_t col, int32_t line, int32_t index, bool flipX, bool flipY,
                         bool rot90cw, std::shared_ptr<IndexMap> colorMap, std::any data) {
    auto cell = std::make_shared<TileCell>(
        TileCell{index, flipX, flipY, rot90cw, std::move(colorMap), std::move(data)});
    // The returned pointer is the stored cell, so changes made through it show in the map.
    place(col, line, cell);
    return cell;
}

void Tilemap::resize(int32_t hTiles, std::optional<int32_t> vTiles) {
    hTiles_ = hTiles;
    if (vTiles) {
        vTiles_ = *vTiles;
    }
    // Negative counts give no lines or columns, though hTiles_ and vTiles_ keep the value given.
    const auto lines = static_cast<size_t>(std::max(vTiles_, 0));
    const auto cols = static_cast<size_t>(std::max(hTiles_, 0));
    map_.resize(lines);
    // filled_ is resized in step with map_, so counts for cut-off lines go with them and new lines
    // start at 0.
    filled_.resize(lines, 0);
    // Lines wider than hTiles keep their hidden cells; narrower ones grow, so
    // every cell inside the grid exists.
    for (Line& cells : map_) {
        if (cells.size() < cols) {
            cells.resize(cols);
        }
    }
}

int32_t Tilemap::readTilePixel(int32_t col, int32_t line, int32_t x, int32_t y) const {
    const TileCellPtr cell = get(col, line);
    if (!cell || !tileset) {
        return 0;
    }
    // The index map is applied, but no colour map; x and y are widened to 64 bits for tilePixel.
    const int32_t tile = indexMap ? indexMap->get(cell->index) : cell->index;
    return tilePixel(*tileset, *cell, tile, x, y);
}

void Tilemap::render(Bitmap& bitmap) const {
    // Held for the call: an interrupt may replace the field.
    const std::shared_ptr<const IndexMap> map = colorMap;
    // Draws the map's own window with the map's colour map as the call's colour map.
    tilemap(bitmap, *this, x, y, width, height, map.get());
}

Tilemap Tilemap::create(const Tilemap& tilemap, std::shared_ptr<Tileset> tileset) {
    // The clone takes its width and height from the source's tile set before any replacement.
    Tilemap copy = tilemap.clone();
    if (tileset) {
        copy.tileset = std::move(tileset);
    }
    return copy;
}

Bitmap& Tilemap::tilemap(Bitmap& bitmap, const Tilemap& map, std::optional<int32_t> x,
                         std::optional<int32_t> y, std::optional<int32_t> width,
                         std::optional<int32_t> height, const IndexMap* colorMap,
                         const TilemapOptions& options) {
    if (!map.tileset) {
        // With no tile set, the bitmap is returned untouched and the interrupt is never called.
        return bitmap;
    }
    // In 64 bits, so left + k and the clipping sums below cannot overflow.
    const int64_t left = x.value_or(map.x);
    const int64_t top = y.value_or(map.y);
    const int64_t windowWidth = width.value_or(map.width);
    const int64_t windowHeight = height.value_or(map.height);
    // A copy: the interrupt may reassign the field it came from.
    const RasterInterrupt interrupt =
        options.rasterInterrupt ? options.rasterInterrupt : map.rasterInrpt;
    // Kept as doubles for the real-valued scroll and wrapping; both are read once per call, before
    // any interrupt.
    const double pixelWidth = static_cast<double>(int64_t{map.hTiles_} * map.tileset->tileWidth());
    const double pixelHeight =
        static_cast<double>(int64_t{map.vTiles_} * map.tileset->tileHeight());

    // Only rows and columns inside the bitmap are visited; the others would
    // be skipped one by one without any effect.
    const int64_t bitmapWidth = bitmap.width();
    const int64_t bitmapHeight = bitmap.height();
    const int64_t firstLine = std::max<int64_t>(0, -top);
    const int64_t endLine = std::min<int64_t>(windowHeight, bitmapHeight - top);
    const int64_t firstColumn = std::max<int64_t>(0, -left);
    const int64_t endColumn = std::min<int64_t>(windowWidth, bitmapWidth - left);

    for (int64_t n = firstLine; n < endLine; ++n) {
        const auto screenRow = static_cast<int32_t>(top + n);
        // The interrupt receives the screen row and the line's index within the window.
        const InterruptResult result = interrupt(screenRow, static_cast<int32_t>(n));
        if (result == InterruptResult::DROP) {
            continue;
        }
        if (result == InterruptResult::HALT) {
            return bitmap;
        }
        // Read after the interrupt, which may have changed any of them.
        const bool wrapX = options.wrapX.value_or(map.wrapX);
        const bool wrapY = options.wrapY.value_or(map.wrapY);
        const double scrollX = options.scrollX.value_or(map.scrollX);
        const double scrollY = options.scrollY.value_or(map.scrollY);

        double v = static_cast<double>(n) + scrollY;
        if (wrapY) {
            // Wrapping brings v into [0, pixelHeight), so a scroll larger than the map repeats it.
            v = wrapReal(v, pixelHeight);
        }
        // Also rejects a NaN, from a NaN or infinite scroll.
        if (!(v >= 0 && v < pixelHeight) || firstColumn >= endColumn) {
            continue;
        }
        // Held for the line, so the tile set stays alive while its data is read.
        const std::shared_ptr<const Tileset> tileset = map.tileset;
        // Zero-sized tiles are skipped, which keeps the divisions below away from zero.
        if (!tileset || tileset->tileWidth() <= 0 || tileset->tileHeight() <= 0) {
            continue;
        }
        const int64_t tileWidth = tileset->tileWidth();
        const int64_t tileHeight = tileset->tileHeight();
        const auto sourceRow = static_cast<int64_t>(v);
        const int64_t tileLine = sourceRow / tileHeight;
        const auto rowInTile = static_cast<int32_t>(sourceRow % tileHeight);
        // The interrupt may have shrunk the grid since the last line.
        if (tileLine >= map.vTiles_ || tileLine >= static_cast<int64_t>(map.map_.size())) {
            continue;
        }
        if (map.filled_[static_cast<size_t>(tileLine)] == 0) {
            continue;
        }
        const Line& cells = map.map_[static_cast<size_t>(tileLine)];
        // Columns past this limit count as empty cells.
        const int64_t hTiles = std::min<int64_t>(map.hTiles_, static_cast<int64_t>(cells.size()));
        const int32_t numTiles = tileset->numTiles();
        const IndexMap* indexMap = map.indexMap.get();

        // Whole tile rows at once where the target allows it and the source
        // columns provably advance by one from the scroll's integer part.
        // Taken after the interrupt, which may have changed the frame buffer.
        const std::optional<int64_t> shift = integerScroll(scrollX, pixelWidth);
        // An empty DirectTarget, or a non-integral scroll, falls through to the per-pixel path.
        if (const DirectTarget direct = shift ? DirectTarget::of(bitmap) : DirectTarget()) {
            if (const DirectTarget::Row target = direct.row(screenRow)) {
                drawLineDirect(target, cells, hTiles, *tileset, numTiles, indexMap, colorMap,
                               rowInTile, left, firstColumn, endColumn, *shift,
                               static_cast<int64_t>(pixelWidth), wrapX);
            }
            // When a direct target exists but gives no row for this screen row, the line is left
            // undrawn.
            continue;
        }

        // The tile column follows the source column, which mostly advances by
        // one; the cell and how its pixels are read are worked out once per tile.
        int64_t previousColumn = -2;
        int64_t tileColumn = 0;
        int64_t columnInTile = 0;
        // -1 forces a CellRow to be built for the first pixel.
        int64_t cachedColumn = -1;
        CellRow row;
        for (int64_t k = firstColumn; k < endColumn; ++k) {
            double u = static_cast<double>(k) + scrollX;
            if (wrapX) {
                u = wrapReal(u, pixelWidth);
            }
            // Without wrapping, pixels outside the map leave the bitmap untouched.
            if (!(u >= 0 && u < pixelWidth)) {
                continue;
            }
            const auto sourceColumn = static_cast<int64_t>(u);
            // With tileWidth 8, source 16 after 15 moves from tile 1, column 7 to tile 2, column 0
            // without dividing. A wrap from the right edge to 0 is not consecutive and is divided
            // out.
            if (sourceColumn == previousColumn + 1) {
                if (++columnInTile == tileWidth) {
                    columnInTile = 0;
                    ++tileColumn;
                }
            } else {
                tileColumn = sourceColumn / tileWidth;
                columnInTile = sourceColumn % tileWidth;
            }
            previousColumn = sourceColumn;
            if (tileColumn != cachedColumn) {
                cachedColumn = tileColumn;
                const TileCell* cell =
                    tileColumn < hTiles ? cells[static_cast<size_t>(tileColumn)].get() : nullptr;
                row = CellRow::of(cell, *tileset, numTiles, indexMap, colorMap, rowInTile);
            }
            if (row.read == CellRow::Read::NONE) {
                continue;
            }
            const int32_t color = row.colorAt(*tileset, rowInTile, columnInTile);
            // left + k lies inside the bitmap's width, so it fits in 32 bits.
            bitmap.seti(static_cast<int32_t>(left + k), screenRow, color);
        }
    }
    return bitmap;
}

} // namespace morv
