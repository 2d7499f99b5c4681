#pragma once

// A Tiled JSON map (.tmj) as the cartridge's tools need it: the map's size and
// tile size, its tile-set references, its properties and its layers in file
// order. Tile layers are decoded to one global tile id (gid) per cell, row by
// row; their data may be base64 without compression or a plain JSON array.
// Every malformed part is an error naming the file and the layer.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maprender {

struct TiledProperty {
    std::string name;
    std::string type;
    nlohmann::json value;
};

struct TiledObject {
    std::string type;
    std::string name;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::vector<TiledProperty> properties;

    const TiledProperty* property(std::string_view name) const;
};

struct TiledTilesetRef {
    uint32_t firstgid = 0;
    std::string source; // as written, relative to the map's folder
};

struct TiledLayer {
    enum class Kind { TILES, OBJECTS, OTHER };
    Kind kind = Kind::OTHER;
    std::string type; // "tilelayer", "objectgroup", ...
    std::string name;
    // Tile layers only.
    int width = 0;
    int height = 0;
    std::string encoding;    // "base64", or empty for an array
    std::string compression; // empty when uncompressed
    std::vector<uint32_t> gids;
    // Object groups only.
    std::vector<TiledObject> objects;

    uint32_t gid(int column, int row) const {
        return gids.at(static_cast<size_t>(row) * static_cast<size_t>(width) +
                       static_cast<size_t>(column));
    }
};

class TiledMap {
public:
    static TiledMap read(const std::filesystem::path& file);
    static TiledMap parse(std::string_view json, const std::filesystem::path& file);

    std::string orientation;
    bool infinite = false;
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<TiledTilesetRef> tilesets;
    std::vector<TiledProperty> properties;
    std::vector<TiledLayer> layers;

    const TiledProperty* property(std::string_view name) const;
    // The first layer of that name, or null.
    const TiledLayer* layer(std::string_view name) const;

    // Layers are capped per side so that a damaged file cannot ask for a huge buffer.
    static constexpr int MAX_SIDE = 4096;
};

} // namespace maprender
