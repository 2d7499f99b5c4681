#include "src/tiled/LevelMap.h"

#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/Trace.h"
#include "morv/tools/Base64.h"
#include "src/tiled/Tiled.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace {

using nlohmann::json;

// Tiled keeps a cell's flips in the top three bits of its gid.
constexpr uint32_t FLIP_BITS = 0xE0000000u;
// The tile size that gate positions assume.
constexpr double TILE_FRACTION = 0.125;

// The level reports an unknown object under its own source and line.
const char* const UNKNOWN_OBJECT_SOURCE = "src/GameMain";
constexpr int UNKNOWN_OBJECT_LINE = 129;

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// Reads keys of one record of the map; every error names the map and where in it.
class Reader {
public:
    Reader(const std::string& map_name, std::string where)
        : _map_name(map_name), _where(std::move(where)) {}

    Reader inside(const std::string& where) const { return Reader(_map_name, _where + where); }

    [[noreturn]] void fail(const std::string& what) const {
        throw LevelMap::error(_map_name, _where + what);
    }

    const json& at(const json& record, const char* key) const {
        const auto it = record.find(key);
        if (it == record.end()) {
            fail(std::string("\"") + key + "\" is missing");
        }
        return *it;
    }

    std::string text(const json& record, const char* key) const {
        const json& v = at(record, key);
        if (!v.is_string()) {
            fail(std::string("\"") + key + "\" must be a text");
        }
        return v.get<std::string>();
    }

    double real(const json& record, const char* key) const {
        const json& v = at(record, key);
        if (!v.is_number()) {
            fail(std::string("\"") + key + "\" must be a number");
        }
        return v.get<double>();
    }

    int32_t side(const json& record, const char* key) const {
        const json& v = at(record, key);
        const bool fits = v.is_number_unsigned()
                              ? v.get<uint64_t>() >= 1 && v.get<uint64_t>() <= LevelMap::MAX_SIDE
                          : v.is_number_integer()
                              ? v.get<int64_t>() >= 1 && v.get<int64_t>() <= LevelMap::MAX_SIDE
                              : false;
        if (!fits) {
            fail(std::string("\"") + key + "\" must be a whole number from 1 to " +
                 std::to_string(LevelMap::MAX_SIDE));
        }
        return static_cast<int32_t>(v.get<int64_t>());
    }

    const json& list(const json& record, const char* key) const {
        const json& v = at(record, key);
        if (!v.is_array()) {
            fail(std::string("\"") + key + "\" must be a list");
        }
        return v;
    }

    // The record's "properties", null when it has none; a list of records otherwise.
    const json& properties(const json& record) const {
        static const json none;
        const auto it = record.find("properties");
        if (it == record.end() || it->is_null()) {
            return none;
        }
        bool records = it->is_array();
        for (size_t i = 0; records && i < it->size(); ++i) {
            records = (*it)[i].is_object();
        }
        if (!records) {
            fail("\"properties\" must be a list of records");
        }
        return *it;
    }

private:
    const std::string& _map_name;
    std::string _where;
};

// A gate waiting for every tile layer to be read, so that its cells can be checked against them.
struct PendingGate {
    Reader where;
    double tx;
    double ty;
    size_t object;
};

class MapReader {
public:
    MapReader(const std::string& map_name, const std::shared_ptr<morv::Tileset>& tiles)
        : _map_name(map_name), _tiles(tiles), _numTiles(tiles ? tiles->numTiles() : 0) {}

    LevelMap read(std::span<const uint8_t> bytes) {
        json root;
        try {
            root = json::parse(bytes.begin(), bytes.end());
        } catch (const json::exception& e) {
            throw morv::Error(e.what());
        }
        const Reader r(_map_name, "");
        if (!root.is_object()) {
            r.fail("expected a Tiled map, a JSON object");
        }
        const json& properties = r.properties(root);
        if (!properties.is_null()) {
            const json next = Tiled::getTiledPropVal(properties, "next", nullptr);
            if (next.is_string()) {
                _map.next = next.get<std::string>();
            } else if (!next.is_null()) {
                r.fail("the property \"next\" must be a text");
            }
        }
        size_t number = 0;
        for (const json& layer : r.list(root, "layers")) {
            const Reader numbered = r.inside("layer " + std::to_string(++number) + ": ");
            if (!layer.is_object()) {
                numbered.fail("expected a layer record");
            }
            const std::string type = numbered.text(layer, "type");
            if (type == "tilelayer") {
                readTiles(numbered, layer);
            } else if (type == "objectgroup") {
                readObjects(numbered, layer);
            }
        }
        if (!_map.named_tilemaps.contains("collision")) {
            r.fail("no tile layer \"collision\"");
        }
        for (const PendingGate& gate : _gates) {
            checkGate(gate);
        }
        return std::move(_map);
    }

private:
    void readTiles(const Reader& numbered, const json& layer) {
        const std::string name = numbered.text(layer, "name");
        const Reader r(_map_name, "layer \"" + name + "\": ");
        const int32_t width = r.side(layer, "width");
        const int32_t height = r.side(layer, "height");
        const std::vector<uint8_t> data = morv::tools::Base64::decode(r.text(layer, "data"));
        const uint64_t cells = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        if (data.size() / 4 < cells) {
            r.fail(std::to_string(width) + " x " + std::to_string(height) + " cells need " +
                   std::to_string(cells * 4) + " bytes, its data holds " +
                   std::to_string(data.size()));
        }
        auto tilemap = std::make_shared<morv::Tilemap>(_tiles, width, height);
        tilemap->wrapX = false;
        tilemap->wrapY = false;
        tilemap->name = name;
        size_t at = 0;
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column, at += 4) {
                const uint32_t gid = static_cast<uint32_t>(data[at]) |
                                     static_cast<uint32_t>(data[at + 1]) << 8 |
                                     static_cast<uint32_t>(data[at + 2]) << 16 |
                                     static_cast<uint32_t>(data[at + 3]) << 24;
                if (gid == 0) {
                    continue;
                }
                const std::string cell = "cell (" + std::to_string(column) + ", " +
                                         std::to_string(row) + ") holds gid " + std::to_string(gid);
                if ((gid & FLIP_BITS) != 0) {
                    r.fail(cell + ", flipped: the level draws no flipped tiles");
                }
                if (gid - 1 >= static_cast<uint32_t>(_numTiles)) {
                    r.fail(cell + ", beyond the " + std::to_string(_numTiles) +
                           " tiles of \"tiles\"");
                }
                tilemap->set(column, row, static_cast<int32_t>(gid - 1));
            }
        }
        if (name != "collision") {
            _map.tilemaps.push_back(tilemap);
        }
        _map.named_tilemaps[name] = tilemap;
        _layers.push_back(std::move(tilemap));
    }

    void readObjects(const Reader& numbered, const json& layer) {
        const auto name = layer.find("name");
        const Reader group = name != layer.end() && name->is_string()
                                 ? Reader(_map_name, "layer \"" + name->get<std::string>() + "\": ")
                                 : numbered;
        size_t number = 0;
        for (const json& o : group.list(layer, "objects")) {
            const Reader r = group.inside("object " + std::to_string(++number) + ": ");
            if (!o.is_object()) {
                r.fail("expected an object record");
            }
            readObject(r, o);
        }
    }

    void readObject(const Reader& r, const json& o) {
        MapObject object;
        const std::string type = r.text(o, "type");
        object.x = r.real(o, "x");
        object.y = r.real(o, "y");
        object.width = r.real(o, "width");
        object.height = r.real(o, "height");
        object.centre = {object.x + object.width * 0.5, object.y + object.height * 0.5};
        const json& properties = r.properties(o);
        if (type == "Archer") {
            object.type = MapObject::Type::ARCHER;
        } else if (type == "End") {
            object.type = MapObject::Type::END;
        } else if (type == "Gate") {
            object.type = MapObject::Type::GATE;
            const json health = Tiled::getTiledPropVal(properties, "health", 100);
            if (!health.is_null() && !health.is_number()) {
                r.fail("the property \"health\" must be a number");
            }
            // A gate given a null health takes its default.
            object.health = health.is_null() ? 100 : health.get<double>();
            _gates.push_back({r, std::trunc(object.x * TILE_FRACTION),
                              std::trunc(object.y * TILE_FRACTION), _map.objects.size()});
        } else if (type == "KnightSpawn") {
            object.type = MapObject::Type::KNIGHT_SPAWN;
        } else if (type == "Spawn") {
            object.type = MapObject::Type::SPAWN;
        } else {
            morv::trace(UNKNOWN_OBJECT_SOURCE, UNKNOWN_OBJECT_LINE, "Unknown object: " + type);
            return;
        }
        if (object.type != MapObject::Type::END && object.type != MapObject::Type::GATE &&
            !(std::isfinite(object.centre.x) && std::isfinite(object.centre.y))) {
            r.fail("its centre is not a finite number");
        }
        if (object.type == MapObject::Type::SPAWN) {
            _map.spawn_points.push_back(object.centre);
        }
        _map.objects.push_back(object);
    }

    // The gate's opening rewrites its 2 x 2 cells in the layers by name: all
    // four must lie inside every tile layer. Checked in doubles, so that a
    // position beyond 32 bits is refused before it is converted.
    void checkGate(const PendingGate& gate) {
        for (const auto& layer : _layers) {
            if (!(gate.tx >= 0 && gate.tx + 1 < layer->hTiles() && gate.ty >= 0 &&
                  gate.ty + 1 < layer->vTiles())) {
                gate.where.fail("the gate's 2 x 2 cells from (" + number(gate.tx) + ", " +
                                number(gate.ty) + ") leave layer \"" + *layer->name + "\" of " +
                                std::to_string(layer->hTiles()) + " x " +
                                std::to_string(layer->vTiles()) + " tiles");
            }
        }
        _map.objects[gate.object].tx = static_cast<int32_t>(gate.tx);
        _map.objects[gate.object].ty = static_cast<int32_t>(gate.ty);
    }

    const std::string& _map_name;
    std::shared_ptr<morv::Tileset> _tiles;
    int32_t _numTiles;
    LevelMap _map;
    // Every tile layer in file order, those of a repeated name too.
    std::vector<std::shared_ptr<morv::Tilemap>> _layers;
    std::vector<PendingGate> _gates;
};

} // namespace

LevelMap LevelMap::read(const morv::Rom& rom, const std::string& map_name) {
    const auto block = rom.data->find(map_name + ".tmj");
    if (block == rom.data->end() || !block->second) {
        throw error(map_name, "the cartridge has no such data block");
    }
    const auto tiles = rom.tilesets->find("tiles");
    if (tiles == rom.tilesets->end() || !tiles->second) {
        throw error(map_name, "the cartridge has no tile set \"tiles\"");
    }
    return parse(map_name, *block->second, tiles->second);
}

LevelMap LevelMap::parse(const std::string& map_name, std::span<const uint8_t> bytes,
                         const std::shared_ptr<morv::Tileset>& tiles) {
    return MapReader(map_name, tiles).read(bytes);
}

morv::Error LevelMap::error(const std::string& map_name, const std::string& what) {
    return morv::Error(map_name + ".tmj: " + what);
}
