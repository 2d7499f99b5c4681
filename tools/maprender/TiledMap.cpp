#include "tools/maprender/TiledMap.h"

#include "morv/Error.h"
#include "morv/tools/JsonNesting.h"
#include "src/tiled/Tiled.h"
#include "tools/pack/FileBytes.h"

#include <nlohmann/json.hpp>

namespace maprender {

TiledMap TiledMap::read(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = romtool::FileBytes::read(file);
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
}

TiledMap TiledMap::parse(std::string_view text, const std::filesystem::path& file) {
    const std::string where = file.string();
    try {
        morv::tools::JsonNesting::check(text, Tiled::MAX_NESTING);
    } catch (const morv::Error& e) {
        throw morv::Error(where + ": " + e.what());
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw morv::Error(where + ": not valid JSON (" + e.what() + ")");
    }
    if (!root.is_object()) {
        throw morv::Error(where + ": expected a Tiled map object");
    }
    TiledMap map;
    map.file = file;
    map.bytes.assign(text.begin(), text.end());
    const auto tilesets = root.find("tilesets");
    if (tilesets != root.end()) {
        if (!tilesets->is_array()) {
            throw morv::Error(where + ": \"tilesets\" must be a list");
        }
        for (const nlohmann::json& t : *tilesets) {
            const auto source = t.is_object() ? t.find("source") : t.end();
            const bool named = t.is_object() && source != t.end();
            if (named && !source->is_string()) {
                throw morv::Error(where + ": a tile set's \"source\" must be a text");
            }
            map.tilesets.push_back(named ? source->get<std::string>() : std::string());
        }
    }
    return map;
}

} // namespace maprender
