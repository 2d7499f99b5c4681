#pragma once

// Tilemap: a grid of hTiles columns by vTiles lines of cells, each naming a
// tile of a tile set with optional flips, a quarter turn, a colour map of its
// own and free data. Cells are shared by reference: place stores the very
// record it is given and the renderer never copies cells.
//
// The renderer `tilemap` samples every output pixel separately through a
// window, a real-valued scroll and optional wrapping per axis, and calls a
// per-line raster interrupt before each line it draws; the interrupt may keep
// the line (NONE), leave it undrawn (DROP) or stop the drawing (HALT), and may
// change the map's scroll, wrap, cells or tile set, which are read again after
// every call. While a line is drawn, the target's seti must not change the map.
//
// Every line of the grid holds at least hTiles cells. Narrowing the map keeps
// the cells beyond the new width, hidden: widening it again shows them again.

#include "morv/Bitmap.h"
#include "morv/Fn.h"
#include "morv/IndexMap.h"
#include "morv/Tileset.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morv {

enum class InterruptResult : uint8_t {
    NONE, // draw the line
    DROP, // leave the line undrawn
    HALT, // draw no further line in this call
};

// (screen row, line index within the drawn window) -> what to do with the line.
using RasterInterrupt = Fn<InterruptResult(int32_t, int32_t)>;

// Returns NONE for every line; assignable to a map's rasterInrpt to restore
// the default. Nothing in the engine reads it.
extern RasterInterrupt noneInterruptFunc;

struct TileCell {
    // Tile number in the tile set, 0-based.
    int32_t index = 0;
    bool flipX = false;
    bool flipY = false;
    // A quarter turn clockwise, applied before the flips.
    bool rot90cw = false;
    // When set, replaces the colour map of the drawing call for this cell.
    std::shared_ptr<IndexMap> colorMap = nullptr;
    // The user's own data.
    std::any data = {};
};

using TileCellPtr = std::shared_ptr<TileCell>;

// Overrides for one renderer call; an absent (or empty) field leaves the map's.
struct TilemapOptions {
    RasterInterrupt rasterInterrupt = nullptr; // read once per call
    std::optional<bool> wrapX = std::nullopt;  // read for every line
    std::optional<bool> wrapY = std::nullopt;
    std::optional<double> scrollX = std::nullopt;
    std::optional<double> scrollY = std::nullopt;
};

class Tilemap {
public:
    using Line = std::vector<TileCellPtr>;

    // Every cell empty. width and height default to the map's size in pixels,
    // or 100 each without a tile set; null maps become new empty ones.
    Tilemap(std::shared_ptr<Tileset> tileset, int32_t hTiles, int32_t vTiles,
            std::optional<int32_t> width = std::nullopt,
            std::optional<int32_t> height = std::nullopt,
            std::shared_ptr<IndexMap> colorMap = nullptr,
            std::shared_ptr<IndexMap> indexMap = nullptr);

    Tilemap(const Tilemap&) = delete;
    Tilemap& operator=(const Tilemap&) = delete;
    // A moved-from map is 0 x 0.
    Tilemap(Tilemap&& other) noexcept;
    Tilemap& operator=(Tilemap&& other) noexcept;

    // May be null: such a map draws nothing and measures 0 pixels.
    std::shared_ptr<Tileset> tileset;
    // Handed to the renderer by render; null stands for none.
    std::shared_ptr<IndexMap> colorMap;
    // A cell's tile number -> the tile actually read; null stands for identity.
    std::shared_ptr<IndexMap> indexMap;
    std::optional<std::string> name;
    // The window render draws: its top-left on the bitmap and its size.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width;
    int32_t height;
    // The map pixel shown at the window's top-left.
    double scrollX = 0;
    double scrollY = 0;
    bool wrapX = true;
    bool wrapY = true;
    // The per-line interrupt; by default keeps every line.
    RasterInterrupt rasterInrpt;
    // Whether rasterInrpt is still the one the map was built with (or a copy
    // of it), which keeps every line and changes nothing.
    bool keepsEveryLine() const;

    int32_t hTiles() const { return hTiles_; }
    int32_t vTiles() const { return vTiles_; }
    // map()[line][col]; lines may be longer than hTiles (hidden cells).
    const std::vector<Line>& map() const { return map_; }
    // Tile size times the number of tiles (saturated); 0 without a tile set.
    int32_t pixelWidth() const;
    int32_t pixelHeight() const;

    // Empties every cell of the hTiles x vTiles grid.
    void clear();
    // A new map on the same tile set and colour map (shared), a new empty
    // index map and default placement, scroll, wrap, name and interrupt; each
    // non-empty cell copied without its colour map, its data shared.
    Tilemap clone() const;
    // set(col, line, index) for every cell, line by line.
    void fill(int32_t index);
    // The window becomes the whole bitmap.
    void fullscreen(const Bitmap& bitmap);
    bool inBounds(int32_t col, int32_t line) const {
        return col >= 0 && col < hTiles_ && line >= 0 && line < vTiles_;
    }
    // The cell, null when empty or out of bounds.
    TileCellPtr get(int32_t col, int32_t line) const {
        return inBounds(col, line) ? map_[static_cast<size_t>(line)][static_cast<size_t>(col)]
                                   : nullptr;
    }
    // Empties the cell. Checks no bounds: a position outside the grid (a
    // hidden cell beyond hTiles included) empties that cell if it exists and
    // changes nothing otherwise.
    void empty(int32_t col, int32_t line);
    // Stores the cell itself (null empties). Outside the grid it raises
    // "Out of tile map bounds (col: C, line: L, size: W x H)", the map unchanged.
    void place(int32_t col, int32_t line, TileCellPtr cell);
    // A new cell placed at (col, line) and returned.
    TileCellPtr set(int32_t col, int32_t line, int32_t index, bool flipX = false,
                    bool flipY = false, bool rot90cw = false,
                    std::shared_ptr<IndexMap> colorMap = nullptr, std::any data = {});
    // New width, and height when given; missing lines are empty, and every
    // line is made at least hTiles long. Lines cut off are discarded.
    void resize(int32_t hTiles, std::optional<int32_t> vTiles = std::nullopt);
    // The pixel (x, y) within the tile shown by cell (col, line): quarter turn,
    // then flips, then the index map. 0 for an empty cell, a position outside
    // the grid or no tile set.
    int32_t readTilePixel(int32_t col, int32_t line, int32_t x, int32_t y) const;
    // tilemap(bitmap, *this, x, y, width, height, colorMap), no options.
    void render(Bitmap& bitmap) const;

    // The map's clone, on the given tile set when that is not null; width and
    // height stay those computed from the source's tile set.
    static Tilemap create(const Tilemap& tilemap, std::shared_ptr<Tileset> tileset);

    // The renderer. x, y, width and height default to the map's, read once.
    // Without colorMap no call colour map applies (the map's own is not used).
    // A null interrupt raises "Null Function Pointer" when it is due.
    static Bitmap& tilemap(Bitmap& bitmap, const Tilemap& map,
                           std::optional<int32_t> x = std::nullopt,
                           std::optional<int32_t> y = std::nullopt,
                           std::optional<int32_t> width = std::nullopt,
                           std::optional<int32_t> height = std::nullopt,
                           const IndexMap* colorMap = nullptr, const TilemapOptions& options = {});

private:
    // Every write of a cell goes through here, keeping filled_ in step.
    void store(size_t line, size_t col, TileCellPtr cell);

    int32_t hTiles_ = 0;
    int32_t vTiles_ = 0;
    std::vector<Line> map_;
    // The cells of each line that are not null, hidden ones included: a line
    // with none is skipped whole when drawn.
    std::vector<int32_t> filled_;
};

} // namespace morv
