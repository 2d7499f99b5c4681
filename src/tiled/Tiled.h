#pragma once

// Tiled: lookups in a Tiled property list, a JSON array of records
// {"name", "type", "value"} as the editor writes them on maps and objects.

#include <nlohmann/json.hpp>

class Tiled {
public:
    // The first record, in array order, whose "name" equals name (a null name
    // matches a record whose name is null or missing); null when none does or
    // props is null. props that is neither null nor an array of records raises.
    static const nlohmann::json* getTiledProp(const nlohmann::json& props,
                                              const nlohmann::json& name);
    // The "value" of the record getTiledProp finds (null when that record has
    // none), or def when it finds none.
    static nlohmann::json getTiledPropVal(const nlohmann::json& props, const nlohmann::json& name,
                                          const nlohmann::json& def);
};
