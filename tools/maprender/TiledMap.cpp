/*
 * Reads a Tiled map file for the renderer. It keeps the text for the level's own reader and
 * records each tile set's source in file order. It also records the sizes of the tile layers the
 * level would accept. `read` caps the file size, then defers to `parse`. `parse` checks nesting
 * and JSON, then the first gid, before it looks at any tile set or layer.
 */
#include "tools/maprender/TiledMap.h"

#include "morv/Error.h"
#include "morv/tools/BoundedFile.h"
#include "morv/tools/JsonNesting.h"
#include "morv/tools/Printable.h"
#include "src/tiled/LevelMap.h"
#include "src/tiled/Tiled.h"

#include <nlohmann/json.hpp>

namespace maprender {

TiledMap TiledMap::read(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes =
        morv::tools::BoundedFile::read(file, MAX_FILE_BYTES, "a map");
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
}

TiledMap TiledMap::parse(std::string_view text, const std::filesystem::path& file) {
    // Every error below starts with this escaped path.
    const std::string where = morv::tools::printable(file.string());
    try {
        morv::tools::JsonNesting::check(text, Tiled::MAX_NESTING);
    } catch (const morv::Error& e) {
        throw morv::Error(where + ": " + e.what());
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw morv::Error(where + ": not valid JSON (" + morv::tools::printable(e.what()) + ")");
    }
    if (!root.is_object()) {
        throw morv::Error(where + ": expected a Tiled map object");
    }
    // Before its tile set is looked for: the level would not read it.
    if (const std::string fault = Tiled::firstGidFault(root); !fault.empty()) {
        throw morv::Error(where + ": " + fault);
    }
    TiledMap map;
    map.file = file;
    // The bytes are kept whole: the level's reader parses them again, and this pass only takes
    // what the renderer needs first.
    map.bytes.assign(text.begin(), text.end());
    const auto tilesets = root.find("tilesets");
    if (tilesets != root.end()) {
        // A missing "tilesets" leaves the list empty; one that is present but not an array is an
        // error.
        if (!tilesets->is_array()) {
            throw morv::Error(where + ": \"tilesets\" must be a list");
        }
        for (const nlohmann::json& t : *tilesets) {
            const auto source = t.is_object() ? t.find("source") : t.end();
            const bool named = t.is_object() && source != t.end();
            if (named && !source->is_string()) {
                throw morv::Error(where + ": a tile set's \"source\" must be a text");
            }
            // Entries that are not objects, or objects without "source", still push an empty text,
            // so index n here is the file's n-th tile set.
            map.tilesets.push_back(named ? source->get<std::string>() : std::string());
        }
    }
    const auto layers = root.find("layers");
    // Unlike "tilesets", a malformed "layers" is not an error here; it is skipped.
    if (layers != root.end() && layers->is_array()) {
        for (const nlohmann::json& layer : *layers) {
            // Looked up in place: a layer's values may be as large as the file.
            const auto field = [&](const char* key) -> const nlohmann::json* {
                // Returns a pointer into the parsed tree instead of copying a value, because a
                // layer's data can be as large as the file.
                const auto it = layer.find(key);
                return it == layer.end() ? nullptr : &*it;
            };
            const auto side = [&](const char* key) -> int64_t {
                const nlohmann::json* v = field(key);
                // A missing or non-integer side reads as 0, which the range check below then
                // rejects, so such a layer is skipped.
                return v != nullptr && v->is_number_integer() ? v->get<int64_t>() : 0;
            };
            const nlohmann::json* type = field("type");
            const nlohmann::json* name = field("name");
            const int64_t width = side("width");
            const int64_t height = side("height");
            // Anything else about a layer is for the level's reader to refuse.
            if (type == nullptr || *type != "tilelayer" || name == nullptr || !name->is_string() ||
                width < 1 || width > LevelMap::MAX_SIDE || height < 1 ||
                height > LevelMap::MAX_SIDE) {
                continue;
            }
            map.tileLayers.push_back({width, height});
        }
    }
    return map;
}

} // namespace maprender
