/*
 * Helpers over Tiled's JSON: property lookup in a "properties" list of name/value records, and a
 * check on the first gid of the first tile set. A missing key reads as null through field.
 */
#include "src/tiled/Tiled.h"

#include "morv/Error.h"

namespace {

const nlohmann::json NULL_VALUE;

const nlohmann::json& field(const nlohmann::json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() ? *it : NULL_VALUE;
}

} // namespace

const nlohmann::json* Tiled::getTiledProp(const nlohmann::json& props, const nlohmann::json& name) {
    if (props.is_null()) {
        return nullptr;
    }
    if (!props.is_array()) {
        throw morv::Error("Tiled properties must be a list of records");
    }
    for (const nlohmann::json& record : props) {
        if (!record.is_object()) {
            throw morv::Error("Tiled properties must be a list of records");
        }
        // Compared as JSON values, so a name stored as a number never matches a text. The first
        // matching record wins.
        if (field(record, "name") == name) {
            return &record;
        }
    }
    return nullptr;
}

const nlohmann::json& Tiled::getTiledPropVal(const nlohmann::json& props,
                                             const nlohmann::json& name,
                                             const nlohmann::json& def) {
    const nlohmann::json* record = getTiledProp(props, name);
    // A found record without "value" yields null, not def.
    return record != nullptr ? field(*record, "value") : def;
}

// Only the first tile set is looked at. A missing "firstgid" or one of 1 passes; a firstgid of 2
// gives "the tile set begins at gid 2: …".
std::string Tiled::firstGidFault(const nlohmann::json& map) {
    const auto tilesets = map.find("tilesets");
    if (tilesets == map.end() || !tilesets->is_array() || tilesets->empty() ||
        !tilesets->front().is_object()) {
        return "";
    }
    const nlohmann::json& first = tilesets->front();
    const auto gid = first.find("firstgid");
    if (gid == first.end() || *gid == 1) {
        return "";
    }
    if (!gid->is_number()) {
        return "the tile set's \"firstgid\" must be a number";
    }
    return "the tile set begins at gid " + gid->dump() +
           ": the level reads gid 1 as its first tile";
}
