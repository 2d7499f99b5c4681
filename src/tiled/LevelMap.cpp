/*
 * Turns the bytes of a Tiled JSON map into a LevelMap. MapReader::read checks the nesting and
 * parses the JSON, refuses a tile set that does not begin at gid 1, and takes the map property
 * "next". It then walks the layers in file order: tile layers go through readTiles into tile maps,
 * and object groups go through readObjects and readObject into MapObject records. Gates are queued
 * as they are read, and checkGates sets their cells only once every tile layer is known. Every
 * error goes through a RecordReader, so it names the source and the layer and object it arose in.
 */
#include "src/tiled/LevelMap.h"

#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/Trace.h"
#include "morv/tools/Base64.h"
#include "morv/tools/JsonNesting.h"
#include "morv/tools/Printable.h"
#include "src/tiled/RecordReader.h"
#include "src/tiled/Tiled.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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

// %.15g prints at most 15 significant digits, so a whole value prints without a decimal point:
// 12.0 gives "12".
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// The name is quoted and escaped, so a layer named ground gives `layer "ground": `.
std::string layerWhere(const std::string& name) {
    return "layer " + morv::tools::printableQuoted(name) + ": ";
}

// A gate waiting for every tile layer to be read, so that its cells can be
// checked against them. Its group's place is shared by the gates of the group.
struct PendingGate {
    // A string rather than a RecordReader, because a gate's error is raised in checkGates, after
    // the layer's reader is gone.
    std::shared_ptr<const std::string> group;
    // The 1-based position of the object in its layer. Objects of unknown type are counted too, so
    // it matches the file.
    size_t number;
    // Kept as doubles until checkGates has bounded them, so an out-of-range position is never
    // converted to int32_t.
    double tx;
    double ty;
    // The gate's index in _map.objects, where checkGates writes tx and ty.
    size_t object;
};

// A null default, so an absent "next" and "next": null both leave LevelMap::next unset.
const json NO_NEXT;
const json DEFAULT_HEALTH = 100;

// Serves one read: read moves _map out when it ends.
class MapReader {
public:
    MapReader(std::string source, const std::shared_ptr<morv::Tileset>& tiles)
        : _source(std::move(source)), _tiles(tiles), _numTiles(tiles ? tiles->numTiles() : 0) {}

    LevelMap read(std::span<const uint8_t> bytes) {
        const RecordReader r(_source, "");
        json root;
        try {
            // Deep nesting is refused before json::parse sees the bytes.
            morv::tools::JsonNesting::check(
                {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, Tiled::MAX_NESTING);
            root = json::parse(bytes.begin(), bytes.end());
        } catch (const morv::Error& e) {
            // fail never returns, so root is only used after a parse that succeeded.
            r.fail(e.what());
        } catch (const json::exception& e) {
            // The library quotes what it read last as it was.
            r.fail(morv::tools::printable(e.what()));
        }
        if (!root.is_object()) {
            r.fail("expected a Tiled map, a JSON object");
        }
        // Checked before any layer is read, so no gid is read over a tile set that begins
        // elsewhere.
        if (const std::string fault = Tiled::firstGidFault(root); !fault.empty()) {
            r.fail(fault);
        }
        const json& properties = r.properties(root);
        if (!properties.is_null()) {
            const json& next = Tiled::getTiledPropVal(properties, "next", NO_NEXT);
            if (next.is_string()) {
                _map.next = next.get<std::string>();
            } else if (!next.is_null()) {
                r.fail("the property \"next\" must be a text");
            }
        }
        size_t number = 0;
        // The counter covers every layer, skipped kinds included, so "layer 3" is the file's third
        // layer.
        for (const json& layer : r.list(root, "layers")) {
            const RecordReader numbered = r.inside("layer " + std::to_string(++number) + ": ");
            if (!layer.is_object()) {
                numbered.fail("expected a layer record");
            }
            const std::string& type = numbered.text(layer, "type");
            // Layers of any other type are passed over without error.
            if (type == "tilelayer") {
                readTiles(numbered, layer);
            } else if (type == "objectgroup") {
                readObjects(numbered, layer);
            }
        }
        // Runs after the loop so that a gate is checked against tile layers that come after its
        // object group, too.
        checkGates();
        return std::move(_map);
    }

private:
    void readTiles(const RecordReader& numbered, const json& layer) {
        const std::string& name = numbered.text(layer, "name");
        const RecordReader r(_source, layerWhere(name));
        // side allows whole numbers from 1 to 65536 only.
        const int32_t width = r.side(layer, "width", LevelMap::MAX_SIDE);
        const int32_t height = r.side(layer, "height", LevelMap::MAX_SIDE);
        // Tiled writes "" for none; anything else would be read as cells.
        const auto compression = layer.find("compression");
        if (compression != layer.end() && compression->is_string() && *compression != "") {
            r.fail("compressed layer data is not read (\"compression\" is " +
                   morv::tools::printableQuoted(compression->get_ref<const std::string&>()) + ")");
        }
        const std::string& text = r.text(layer, "data");
        std::vector<uint8_t> data;
        try {
            data = morv::tools::Base64::decode(text);
        } catch (const morv::Error& e) {
            r.fail(e.what());
        }
        // The product is at most 65536 × 65536 = 2^32. Times 4 that is 2^34, which uint64_t holds.
        const uint64_t cells = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        // Surplus bytes are ignored. The check comes before the Tilemap is allocated, so a short
        // layer allocates nothing.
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
                // Four bytes, little-endian: 05 00 00 00 gives gid 5, stored below as tile 4.
                const uint32_t gid = static_cast<uint32_t>(data[at]) |
                                     static_cast<uint32_t>(data[at + 1]) << 8 |
                                     static_cast<uint32_t>(data[at + 2]) << 16 |
                                     static_cast<uint32_t>(data[at + 3]) << 24;
                // Gid 0 is an empty cell and stays unset in the tile map.
                if (gid == 0) {
                    continue;
                }
                // The cell's text is only built when an error needs it.
                const auto cell = [&] {
                    return "cell (" + std::to_string(column) + ", " + std::to_string(row) +
                           ") holds gid " + std::to_string(gid);
                };
                if ((gid & FLIP_BITS) != 0) {
                    r.fail(cell() + ", flipped: the level draws no flipped tiles");
                }
                // gid is at least 1 here, so gid - 1 cannot wrap. Tiles run from 0 to _numTiles -
                // 1. Without a tile set _numTiles is 0, so any non-empty cell fails.
                if (gid - 1 >= static_cast<uint32_t>(_numTiles)) {
                    r.fail(cell() + ", beyond the " + std::to_string(_numTiles) +
                           " tiles of \"tiles\"");
                }
                tilemap->set(column, row, static_cast<int32_t>(gid - 1));
            }
        }
        // "collision" is named but not drawn.
        if (name != "collision") {
            _map.tilemaps.push_back(tilemap);
        }
        // A later layer of the same name replaces the earlier one here; _layers keeps both.
        _map.named_tilemaps[name] = tilemap;
        // Width and height are tracked apart, so they may come from different layers.
        _narrowest = std::min<int64_t>(_narrowest, width);
        _lowest = std::min<int64_t>(_lowest, height);
        _layers.push_back(std::move(tilemap));
    }

    void readObjects(const RecordReader& numbered, const json& layer) {
        // A nameless layer keeps the numbered place "layer N: " in its errors.
        const auto name = layer.find("name");
        const RecordReader group =
            name != layer.end() && name->is_string()
                ? RecordReader(_source, layerWhere(name->get_ref<const std::string&>()))
                : numbered;
        // Made for the group's first gate and shared by its others.
        std::shared_ptr<const std::string> groupWhere;
        size_t number = 0;
        for (const json& o : group.list(layer, "objects")) {
            const RecordReader r = group.inside("object " + std::to_string(++number) + ": ");
            if (!o.is_object()) {
                r.fail("expected an object record");
            }
            // Taken before readObject, since an object of unknown type adds no record, and then
            // back() would be an earlier object.
            const size_t index = _map.objects.size();
            readObject(r, o);
            if (_map.objects.size() > index && _map.objects.back().type == MapObject::Type::GATE) {
                if (!groupWhere) {
                    // Copied once for the whole group. Groups without gates copy nothing.
                    groupWhere = std::make_shared<const std::string>(group.where());
                }
                const MapObject& gate = _map.objects.back();
                // Pixels to cells: x = 100, y = 40 give 12.5 and 5, truncated to (12, 5).
                _gates.push_back({groupWhere, number, std::trunc(gate.x * TILE_FRACTION),
                                  std::trunc(gate.y * TILE_FRACTION), index});
            }
        }
    }

    void readObject(const RecordReader& r, const json& o) {
        MapObject object;
        const std::string& type = r.text(o, "type");
        if (type == "Archer") {
            object.type = MapObject::Type::ARCHER;
        } else if (type == "End") {
            object.type = MapObject::Type::END;
        } else if (type == "Gate") {
            object.type = MapObject::Type::GATE;
        } else if (type == "KnightSpawn") {
            object.type = MapObject::Type::KNIGHT_SPAWN;
        } else if (type == "Spawn") {
            object.type = MapObject::Type::SPAWN;
        } else {
            // Skipped before its other keys are read: the level takes nothing from it.
            morv::trace(UNKNOWN_OBJECT_SOURCE, UNKNOWN_OBJECT_LINE,
                        "Unknown object: " + morv::tools::printable(type));
            return;
        }
        // Read only for the known types, so an unknown object's keys may be absent or malformed.
        object.x = r.real(o, "x");
        object.y = r.real(o, "y");
        object.width = r.real(o, "width");
        object.height = r.real(o, "height");
        object.centre = {object.x + object.width * 0.5, object.y + object.height * 0.5};
        const json& properties = r.properties(o);
        if (object.type == MapObject::Type::GATE) {
            // A missing property gives 100. A property without "value" gives null through
            // Tiled::getTiledPropVal, and so 100 below.
            const json& health = Tiled::getTiledPropVal(properties, "health", DEFAULT_HEALTH);
            if (!health.is_null() && !health.is_number()) {
                r.fail("the property \"health\" must be a number");
            }
            // A gate given a null health takes its default.
            object.health = health.is_null() ? 100 : health.get<double>();
        }
        // Exits and gates skip the finiteness check. A gate's position is bounded in checkGates
        // instead.
        if (object.type != MapObject::Type::END && object.type != MapObject::Type::GATE &&
            !(std::isfinite(object.centre.x) && std::isfinite(object.centre.y))) {
            r.fail("its centre is not a finite number");
        }
        if (object.type == MapObject::Type::SPAWN) {
            // A spawn also stays in objects, in file order with the rest.
            _map.spawn_points.push_back(object.centre);
        }
        _map.objects.push_back(object);
    }

    // The gate's opening rewrites its 2 x 2 cells in the layers by name: all
    // four must lie inside every tile layer, and inside the largest layer
    // there may be on a map without any. Checked in doubles, so that a
    // position beyond 32 bits is refused before it is converted; against the
    // narrowest and lowest layer first, so that the layers are only walked to
    // name the one a gate leaves.
    void checkGates() {
        for (const PendingGate& gate : _gates) {
            const auto inside = [&](int64_t columns, int64_t rows) {
                // For (12, 5) on a 20 × 15 layer: 12 ≥ 0, 13 < 20, 5 ≥ 0 and 6 < 15, so the gate
                // is inside.
                return gate.tx >= 0 && gate.tx + 1 < columns && gate.ty >= 0 && gate.ty + 1 < rows;
            };
            // Every layer is at least _narrowest wide and _lowest high, so passing here passes
            // every layer. Failing means some layer fails, unless there is no tile layer.
            if (!inside(_narrowest, _lowest)) {
                const RecordReader r(_source,
                                     *gate.group + "object " + std::to_string(gate.number) + ": ");
                const std::string cells = "the gate's 2 x 2 cells from (" + number(gate.tx) + ", " +
                                          number(gate.ty) + ")";
                // The first layer the gate leaves is named. fail does not return.
                for (const auto& layer : _layers) {
                    if (!inside(layer->hTiles(), layer->vTiles())) {
                        r.fail(cells + " leave layer " +
                               morv::tools::printableQuoted(*layer->name) + " of " +
                               std::to_string(layer->hTiles()) + " x " +
                               std::to_string(layer->vTiles()) + " tiles");
                    }
                }
                // Reached only on a map without tile layers, where both limits kept MAX_SIDE.
                r.fail(cells + " lie beyond the " + std::to_string(LevelMap::MAX_SIDE) + " x " +
                       std::to_string(LevelMap::MAX_SIDE) + " tiles a map may have");
            }
            // Here tx and ty lie from 0 to MAX_SIDE - 2, which int32_t holds.
            _map.objects[gate.object].tx = static_cast<int32_t>(gate.tx);
            _map.objects[gate.object].ty = static_cast<int32_t>(gate.ty);
        }
    }

    const std::string _source;
    std::shared_ptr<morv::Tileset> _tiles;
    int32_t _numTiles;
    LevelMap _map;
    // Every tile layer in file order, those of a repeated name too.
    std::vector<std::shared_ptr<morv::Tilemap>> _layers;
    // The fewest columns and rows of any tile layer, and of the largest there may be.
    int64_t _narrowest = LevelMap::MAX_SIDE;
    int64_t _lowest = LevelMap::MAX_SIDE;
    std::vector<PendingGate> _gates;
};

} // namespace

// Both lookups are checked first, so a missing block or tile set raises error() with the map's
// name.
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
    // The name is escaped once here, and every RecordReader error starts with it.
    return MapReader(morv::tools::printable(map_name + ".tmj"), tiles).read(bytes);
}

LevelMap LevelMap::parseFile(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                             const std::shared_ptr<morv::Tileset>& tiles) {
    return MapReader(morv::tools::printable(file.string()), tiles).read(bytes);
}

morv::Error LevelMap::error(const std::string& map_name, const std::string& what) {
    return morv::Error(morv::tools::printable(map_name + ".tmj") + ": " + what);
}
