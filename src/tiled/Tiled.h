#pragma once

// Tiled: lookups in a Tiled property list, a JSON array of records
// {"name", "type", "value"} as the editor writes them on maps and objects,
// and the check of a map's gids against the tile numbers the level reads.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

class Tiled {
public:
    // The deepest nesting of arrays and objects that a Tiled file read from
    // outside may have: far more than a map or a tile set needs, and shallow
    // enough that the JSON library's recursive copies and comparisons of its
    // values cannot exhaust the stack.
    static constexpr size_t MAX_NESTING = 64;

    // The first record, in array order, whose "name" equals name (a null name
    // matches a record whose name is null or missing); null when none does or
    // props is null. props that is neither null nor an array of records raises.
    static const nlohmann::json* getTiledProp(const nlohmann::json& props,
                                              const nlohmann::json& name);
    // The "value" of the record getTiledProp finds (null when that record has
    // none), or def when it finds none. The value is not copied: it may be as
    // large as the file it comes from. def must outlive the result.
    static const nlohmann::json& getTiledPropVal(const nlohmann::json& props,
                                                 const nlohmann::json& name,
                                                 const nlohmann::json& def);
    static const nlohmann::json& getTiledPropVal(const nlohmann::json& props,
                                                 const nlohmann::json& name,
                                                 nlohmann::json&& def) = delete;

    // The level takes gid g for tile g - 1 of its one tile set: a map whose
    // tile set begins at another gid would be drawn with other tiles. Why
    // the map cannot be read so, when the first record of its "tilesets"
    // list has a "firstgid" other than 1 ("the tile set begins at gid 3: the
    // level reads gid 1 as its first tile"); empty otherwise, for a map
    // without such a list or record too.
    static std::string firstGidFault(const nlohmann::json& map);
};
