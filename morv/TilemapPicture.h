#pragma once

// TilemapPicture: a tile map drawn once into a picture of the whole map and
// copied from it row by row on every later drawing, for layers that seldom
// change. draw(target, map) draws exactly what Tilemap::tilemap(target, map)
// draws, with the map's own window, scroll and wrapping.
//
// Cells are shared by reference and may be changed in place, and a tile
// set's bytes are shared with whoever made it, so nothing tells the picture
// of a change: before each copy it compares what it was drawn from (the
// cells of every line it is about to show, the tile set's bytes, the index
// map and the colour maps of the cells) and redraws the lines that changed,
// or all of them when the tile set, the index map or the map's size did.
//
// The picture is built line by line as lines are shown, from the first
// drawing on and again after the tile set, index map or size changed. A line
// of plain tiles (not turned, without a colour map of their own) is built by
// copying tile rows, which costs less than drawing it cell by cell; others
// are drawn by the renderer.
//
// Where a copy could differ from drawing cell by cell, the map is drawn cell
// by cell: an interrupt other than the one the map was built with, a target
// whose seti is its own, a horizontal scroll whose columns do not advance
// with the scroll's whole part, a cell colour map giving a pixel a value
// stored as the byte 0 but not transparent, and a map or tile set past the
// sizes below, whose picture is not worth its memory.

#include "morv/Bitmap.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace morv {

class DirectTarget;
class Tilemap;
struct TileCell;

class TilemapPicture {
public:
    // One byte per map pixel: a map of 1024 x 1024 pixels at most.
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 20;
    static constexpr int64_t MAX_CELLS = int64_t{1} << 16;
    // Compared with the tile set's bytes at every drawing.
    static constexpr size_t MAX_TILE_BYTES = size_t{1} << 16;

    void draw(Bitmap& target, const Tilemap& map);

    // Whether the last draw copied from the picture rather than drawing the
    // cells, and how many lines of cells it had to draw into the picture.
    bool copied() const { return copied_; }
    int64_t linesDrawn() const { return linesDrawn_; }

private:
    // What a cell showed when its line was drawn into the picture. Stamps
    // tell maps apart (0 for none), so no pointer is kept.
    struct CellKey {
        int32_t index = 0;
        // Bit 0: a cell at all; then flipX, flipY, rot90cw.
        uint8_t kind = 0;
        uint64_t colorStamp = 0;

        static CellKey of(const TileCell* cell);
        bool operator==(const CellKey&) const = default;
    };

    // Whether the picture can stand for the map at all, with the scroll's
    // whole part when it can.
    static std::optional<int64_t> copyable(const Tilemap& map);
    // Forgets every line when the tile set, the index map or the size changed.
    void follow(const Tilemap& map);
    // Brings tile line `line` up to date; false when it cannot be copied.
    bool refresh(const Tilemap& map, int64_t line);
    void copyRows(const DirectTarget& direct, const Tilemap& map, int64_t shift);
    int32_t pictureWidth() const { return tileWidth_ * hTiles_; }
    int32_t pictureHeight() const { return tileHeight_ * vTiles_; }

    bool copied_ = false;
    int64_t linesDrawn_ = 0;

    // What the whole picture was drawn from.
    int32_t tileWidth_ = 0;
    int32_t tileHeight_ = 0;
    std::vector<uint8_t> tileBytes_;
    uint64_t indexStamp_ = 0;
    int32_t hTiles_ = 0;
    int32_t vTiles_ = 0;

    // Per tile line: drawn into the picture yet, and copyable.
    std::vector<uint8_t> lineDrawn_;
    std::vector<uint8_t> lineExact_;
    std::vector<CellKey> cells_;
    // Per picture row: whether it holds a pixel to copy.
    std::vector<uint8_t> rowFilled_;
    // The source row of each window line of this drawing; -1 for none.
    std::vector<int64_t> sourceRows_;
    std::optional<Bitmap> pixels_;
};

} // namespace morv
