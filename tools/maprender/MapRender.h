#pragma once

// Draws a Tiled map the way the level shows it, as the level's own reader
// reads it: the drawn tile layers in file order over the level's black, the
// layer "collision" left out unless asked for (then, when the map has one, as
// a red tint over the solid cells, above the other layers), and the rectangle
// of each object the level knows outlined in a colour of its type (a point
// object as a small cross), clipped to the picture however far out it lies.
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
};

class MapRender {
public:
    // The map's one tile set, found through its "source" relative to the map file.
    static TileSheet tileSheetOf(const TiledMap& map, const std::filesystem::path& mapFile);
    static Picture render(const TiledMap& map, const TileSheet& sheet,
                          const RenderOptions& options);
};

} // namespace maprender
