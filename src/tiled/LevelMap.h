#pragma once

// LevelMap: one level's Tiled map as the level is built from it. The map is
// the cartridge data block named after the map with ".tmj" appended, JSON of
// an orthogonal map of 8 x 8-pixel tiles over the cartridge tile set "tiles",
// tile layers in base64 without compression (a layer whose "compression"
// names one is refused as such). Reading takes only what the level uses: tile
// layers become tile maps, gid g a cell of tile g - 1 (a map whose tile set
// begins at another gid is refused, Tiled::firstGidFault), known objects
// become records for the level to turn into entities, "Spawn" objects also
// give spawn points, and the map property "next" names the following map.
//
// Reading has no state: every tile map it makes belongs to the caller. A map
// the level could not use raises a morv::Error naming the map block, and where
// it can the layer and object, before anything is returned; invalid JSON and
// invalid base64 raise the text of the JSON library and of the base64 decoder
// after that name. What of an error comes from outside (the block's or file's
// name, a layer's, what the JSON library quotes) is shown escaped
// (morv/tools/Printable.h). The map is outside data: its nesting is checked before it
// is parsed, no value of it is copied, and nothing is allocated for a layer
// before its data is known to hold its cells.

#include "morv/Error.h"
#include "morv/geom/Vec.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morv {
class Rom;
class Tilemap;
class Tileset;
} // namespace morv

// One object of the map whose type the level knows, in the map's pixels.
struct MapObject {
    enum class Type : uint8_t {
        ARCHER,       // an archer at `centre`
        END,          // an exit zone covering the rectangle, centred on `centre`
        GATE,         // a gate on the 2 x 2 cells from (tx, ty), with `health`
        KNIGHT_SPAWN, // a knight spawner at `centre`
        SPAWN,        // no entity: `centre` is also among the spawn points
    };

    Type type = Type::SPAWN;
    // The object's rectangle as the map gives it: top-left corner and size.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // (x + width * 0.5, y + height * 0.5).
    morv::geom::Vec centre;
    // Gates only: the cell of the top-left corner, x and y times 0.125
    // truncated toward zero, and the property "health" (100 without one).
    int32_t tx = 0;
    int32_t ty = 0;
    double health = 0;
};

class LevelMap {
public:
    // Reads the data block map_name + ".tmj" over the tile set "tiles".
    static LevelMap read(const morv::Rom& rom, const std::string& map_name);
    // Reads the bytes of a map block over the given tile set.
    static LevelMap parse(const std::string& map_name, std::span<const uint8_t> bytes,
                          const std::shared_ptr<morv::Tileset>& tiles);
    // Reads the bytes of a map file, for the tools: its errors begin with the
    // file's path instead of the block's name.
    static LevelMap parseFile(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                              const std::shared_ptr<morv::Tileset>& tiles);

    // The error "<map_name>.tmj: <what>", for whatever else makes a map
    // unusable (the name escaped).
    static morv::Error error(const std::string& map_name, const std::string& what);

    // The most tiles a layer may have per side.
    static constexpr int64_t MAX_SIDE = 65536;

    // The map property "next" when the map has properties: null when none is
    // named so; the empty string stands for the last map.
    std::optional<std::string> next;
    // The tile layers to draw, in file order: all but "collision". Each is
    // named after its layer and does not wrap.
    std::vector<std::shared_ptr<morv::Tilemap>> tilemaps;
    // Every tile layer by name ("collision" among them when the map has it:
    // without it nothing is solid); of two layers of one name the later one.
    std::map<std::string, std::shared_ptr<morv::Tilemap>> named_tilemaps;
    // The centres of the "Spawn" objects, in file order.
    std::vector<morv::geom::Vec> spawn_points;
    // Every object of a known type, in file order; the level builds an entity
    // for each but the spawns. Objects of other types are left out, their
    // other keys unread, with the trace line "Unknown object: " and their type
    // (control characters and backslashes escaped as in C).
    std::vector<MapObject> objects;
};
