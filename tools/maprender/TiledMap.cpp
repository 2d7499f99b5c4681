#include "tools/maprender/TiledMap.h"

#include "morv/Error.h"
#include "morv/tools/Base64.h"
#include "tools/pack/FileBytes.h"

#include <algorithm>

namespace maprender {

namespace {

using nlohmann::json;

class Reader {
public:
    explicit Reader(std::string where) : _where(std::move(where)) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw morv::Error(_where + ": " + what);
    }

    const json& at(const json& object, const char* key) const {
        if (!object.is_object() || !object.contains(key)) {
            fail(std::string("\"") + key + "\" is missing");
        }
        return object[key];
    }

    std::string text(const json& object, const char* key) const {
        const json& v = at(object, key);
        if (!v.is_string()) {
            fail(std::string("\"") + key + "\" must be a text");
        }
        return v.get<std::string>();
    }

    std::string optionalText(const json& object, const char* key) const {
        return object.contains(key) ? text(object, key) : std::string();
    }

    double number(const json& object, const char* key) const {
        const json& v = at(object, key);
        if (!v.is_number()) {
            fail(std::string("\"") + key + "\" must be a number");
        }
        return v.get<double>();
    }

    int whole(const json& object, const char* key, int min, int max) const {
        const json& v = at(object, key);
        if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > max) {
            fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) +
                 " to " + std::to_string(max));
        }
        return static_cast<int>(v.get<int64_t>());
    }

    std::vector<TiledProperty> properties(const json& object) const {
        std::vector<TiledProperty> out;
        if (!object.contains("properties")) {
            return out;
        }
        const json& list = object["properties"];
        if (!list.is_array()) {
            fail("\"properties\" must be a list");
        }
        for (const json& p : list) {
            TiledProperty property;
            property.name = text(p, "name");
            property.type = optionalText(p, "type");
            property.value = at(p, "value");
            out.push_back(std::move(property));
        }
        return out;
    }

    const std::string& where() const { return _where; }

private:
    std::string _where;
};

std::vector<uint32_t> decodeCells(const Reader& r, const json& layer, TiledLayer& out) {
    const size_t cells = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    const json& data = r.at(layer, "data");
    std::vector<uint32_t> gids;
    if (data.is_array()) {
        if (!out.encoding.empty() && out.encoding != "csv") {
            r.fail("\"data\" is a list but the encoding is \"" + out.encoding + "\"");
        }
        gids.reserve(std::min(cells, data.size()));
        for (const json& g : data) {
            if (!g.is_number_unsigned() || g.get<uint64_t>() > UINT32_MAX) {
                r.fail("a cell of \"data\" is not a tile id");
            }
            gids.push_back(static_cast<uint32_t>(g.get<uint64_t>()));
        }
    } else if (data.is_string()) {
        if (out.encoding != "base64") {
            r.fail("\"data\" is a text but the encoding is not \"base64\"");
        }
        if (!out.compression.empty()) {
            r.fail("compressed layer data (\"" + out.compression + "\") is not supported");
        }
        std::vector<uint8_t> bytes;
        try {
            bytes = morv::tools::Base64::decode(data.get<std::string>());
        } catch (const morv::Error& e) {
            r.fail(std::string("\"data\" is not valid base64 (") + e.what() + ")");
        }
        if (bytes.size() != cells * 4) {
            r.fail("\"data\" holds " + std::to_string(bytes.size()) + " bytes; " +
                   std::to_string(out.width) + " x " + std::to_string(out.height) + " cells need " +
                   std::to_string(cells * 4));
        }
        gids.reserve(cells);
        for (size_t i = 0; i < cells; ++i) {
            gids.push_back(static_cast<uint32_t>(bytes[i * 4]) |
                           static_cast<uint32_t>(bytes[i * 4 + 1]) << 8 |
                           static_cast<uint32_t>(bytes[i * 4 + 2]) << 16 |
                           static_cast<uint32_t>(bytes[i * 4 + 3]) << 24);
        }
    } else {
        r.fail("\"data\" must be a base64 text or a list");
    }
    if (gids.size() != cells) {
        r.fail("\"data\" holds " + std::to_string(gids.size()) + " cells instead of " +
               std::to_string(cells));
    }
    return gids;
}

TiledObject readObject(const Reader& r, const json& o) {
    TiledObject object;
    object.type = r.optionalText(o, "type");
    object.name = r.optionalText(o, "name");
    object.x = r.number(o, "x");
    object.y = r.number(o, "y");
    object.width = o.contains("width") ? r.number(o, "width") : 0;
    object.height = o.contains("height") ? r.number(o, "height") : 0;
    object.properties = r.properties(o);
    return object;
}

TiledLayer readLayer(const std::string& where, const json& l, size_t number) {
    Reader r(where + ": layer " + std::to_string(number));
    TiledLayer layer;
    layer.type = r.text(l, "type");
    layer.name = r.optionalText(l, "name");
    const Reader named(where + ": layer \"" + layer.name + "\"");
    if (layer.type == "tilelayer") {
        layer.kind = TiledLayer::Kind::TILES;
        layer.width = named.whole(l, "width", 1, TiledMap::MAX_SIDE);
        layer.height = named.whole(l, "height", 1, TiledMap::MAX_SIDE);
        layer.encoding = named.optionalText(l, "encoding");
        layer.compression = named.optionalText(l, "compression");
        layer.gids = decodeCells(named, l, layer);
    } else if (layer.type == "objectgroup") {
        layer.kind = TiledLayer::Kind::OBJECTS;
        const json& objects = named.at(l, "objects");
        if (!objects.is_array()) {
            named.fail("\"objects\" must be a list");
        }
        size_t index = 0;
        for (const json& o : objects) {
            ++index;
            layer.objects.push_back(
                readObject(Reader(named.where() + ": object " + std::to_string(index)), o));
        }
    }
    return layer;
}

const TiledProperty* find(const std::vector<TiledProperty>& properties, std::string_view name) {
    for (const TiledProperty& p : properties) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

} // namespace

const TiledProperty* TiledObject::property(std::string_view name) const {
    return find(properties, name);
}

const TiledProperty* TiledMap::property(std::string_view name) const {
    return find(properties, name);
}

const TiledLayer* TiledMap::layer(std::string_view name) const {
    for (const TiledLayer& l : layers) {
        if (l.name == name) {
            return &l;
        }
    }
    return nullptr;
}

TiledMap TiledMap::read(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = romtool::FileBytes::read(file);
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
}

TiledMap TiledMap::parse(std::string_view text, const std::filesystem::path& file) {
    const std::string where = file.string();
    const Reader r(where);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        r.fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!root.is_object()) {
        r.fail("expected a Tiled map object");
    }
    TiledMap map;
    map.orientation = r.optionalText(root, "orientation");
    map.infinite =
        root.contains("infinite") && root["infinite"].is_boolean() && root["infinite"].get<bool>();
    map.width = r.whole(root, "width", 1, MAX_SIDE);
    map.height = r.whole(root, "height", 1, MAX_SIDE);
    map.tileWidth = r.whole(root, "tilewidth", 1, 255);
    map.tileHeight = r.whole(root, "tileheight", 1, 255);
    map.properties = r.properties(root);
    if (root.contains("tilesets")) {
        if (!root["tilesets"].is_array()) {
            r.fail("\"tilesets\" must be a list");
        }
        for (const json& t : root["tilesets"]) {
            TiledTilesetRef ref;
            ref.firstgid = static_cast<uint32_t>(r.whole(t, "firstgid", 1, INT32_MAX));
            ref.source = r.optionalText(t, "source");
            map.tilesets.push_back(std::move(ref));
        }
    }
    const json& layers = r.at(root, "layers");
    if (!layers.is_array()) {
        r.fail("\"layers\" must be a list");
    }
    size_t number = 0;
    for (const json& l : layers) {
        map.layers.push_back(readLayer(where, l, ++number));
    }
    return map;
}

} // namespace maprender
