#pragma once

// Draws a Tiled map the way the level shows it, as the level's own reader
// reads it: the drawn tile layers in file order over the level's black, the
// layer "collision" left out unless asked for (then, when the map has one, as
// a red tint over the solid cells, above the other layers), and the rectangle
// of each object the level knows outlined in a colour of its type (a point
// object as a small cross), clipped to the picture however far out it lies.
// The picture, at the scale asked for, is at most Picture::MAX_SIDE pixels a
// side and Picture::MAX_PIXELS in all: a larger one is refused from the
// layers' sizes before a cell is built or a pixel drawn.
// Every error names the map file first, those about its tile set and the
// tile set's picture too, escaped (morv/tools/Printable.h).

#include "tools/maprender/Picture.h"
#include "tools/maprender/TileSheet.h"
#include "tools/maprender/TiledMap.h"

#include <cstdint>
#include <filesystem>

namespace maprender {

struct RenderOptions {
    bool collision = false;
    bool objects = true;
    // Every pixel repeated this many times on both axes.
    int scale = 1;

    static constexpr int MAX_SCALE = 8;
};

class MapRender {
public:
    // The map's one tile set, found through its "source" relative to the map file.
    static TileSheet tileSheetOf(const TiledMap& map, const std::filesystem::path& mapFile);
    static Picture render(const TiledMap& map, const TileSheet& sheet,
                          const RenderOptions& options);
};

} // namespace maprender
