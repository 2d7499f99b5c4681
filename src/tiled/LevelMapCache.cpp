/*
 * Keeps up to MAX_KEPT parsed maps in a static list, most recent first. A repeated
 * LevelMapCache::read is answered by rebuilding fresh tile maps from stored cell records instead
 * of parsing again. An entry matches by map name, by the block and tile set objects themselves and
 * by their sizes. Those objects are held weakly, so an entry never keeps them alive. capture
 * copies a tile map only when it looks as the reader leaves it. keep stores each distinct tile map
 * once, with indexes for the drawn and named lists, and rebuild turns those back into tile maps
 * shared the same way.
 */
#include "src/tiled/LevelMapCache.h"

#include "morv/IndexMap.h"
#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/Trace.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// One tile map as the reader made it: its size, name and wrap, and its cells.
struct KeptLayer {
    struct Cell {
        int32_t col;
        int32_t line;
        int32_t index;
        bool flipX;
        bool flipY;
        bool rot90cw;
    };

    std::optional<std::string> name;
    int32_t hTiles = 0;
    int32_t vTiles = 0;
    bool wrapX = false;
    bool wrapY = false;
    std::vector<Cell> cells;
};

struct Kept {
    std::string map_name;
    // The block read, known by its object and size.
    std::weak_ptr<const morv::tools::Bytes> block;
    std::size_t size = 0;
    std::weak_ptr<morv::Tileset> tiles;
    int32_t numTiles = 0;
    // The map without its tile maps.
    LevelMap shape;
    // Each tile map of the map once; `drawn` and `named` refer to them.
    std::vector<KeptLayer> layers;
    std::vector<std::size_t> drawn;
    std::vector<std::pair<std::string, std::size_t>> named;
};

// Counts reads that went to LevelMap::read, those that raised included.
std::uint64_t parseCount = 0;

// The most recently read first.
std::vector<Kept>& kept() {
    static std::vector<Kept> maps;
    return maps;
}

bool plain(const std::shared_ptr<morv::IndexMap>& map) {
    // A null map counts as not plain, so a tile map without colour and index maps is not kept.
    return map && map->empty();
}

// The tile map's contents, when a new map on the same tile set with them set
// as the reader sets them is the same map.
std::optional<KeptLayer> capture(const morv::Tilemap& map,
                                 const std::shared_ptr<morv::Tileset>& tiles) {
    // A new map of the same size, whose width and height show what the reader's map would have.
    const morv::Tilemap fresh(tiles, map.hTiles(), map.vTiles());
    if (map.tileset != tiles || !plain(map.colorMap) || !plain(map.indexMap) || map.x != 0 ||
        map.y != 0 || map.width != fresh.width || map.height != fresh.height || map.scrollX != 0 ||
        map.scrollY != 0) {
        return std::nullopt;
    }
    KeptLayer layer;
    layer.name = map.name;
    layer.hTiles = map.hTiles();
    layer.vTiles = map.vTiles();
    layer.wrapX = map.wrapX;
    layer.wrapY = map.wrapY;
    const auto& lines = map.map();
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (std::size_t col = 0; col < lines[line].size(); ++col) {
            const morv::TileCellPtr& cell = lines[line][col];
            if (!cell) {
                continue;
            }
            const auto c = static_cast<int32_t>(col);
            const auto l = static_cast<int32_t>(line);
            // A cell beyond the bounds, or one carrying a colour map or data, holds more than a
            // record can rebuild.
            if (!map.inBounds(c, l) || cell->colorMap || cell->data.has_value()) {
                return std::nullopt;
            }
            // The grid position comes from the vector indexes. Empty cells are not stored.
            layer.cells.push_back({c, l, cell->index, cell->flipX, cell->flipY, cell->rot90cw});
        }
    }
    return layer;
}

std::optional<Kept> keep(const std::string& map_name,
                         const std::shared_ptr<const morv::tools::Bytes>& block,
                         const std::shared_ptr<morv::Tileset>& tiles, const LevelMap& map) {
    Kept k;
    k.map_name = map_name;
    k.block = block;
    k.size = block->size();
    k.tiles = tiles;
    k.numTiles = tiles->numTiles();
    // Tile maps already captured. The same tile map in both lists, such as a drawn layer that is
    // also named, becomes one record.
    std::vector<const morv::Tilemap*> seen;
    const auto layerOf = [&](const std::shared_ptr<morv::Tilemap>& layer) -> std::optional<size_t> {
        if (!layer) {
            return std::nullopt;
        }
        const auto at = std::find(seen.begin(), seen.end(), layer.get());
        if (at != seen.end()) {
            return static_cast<std::size_t>(at - seen.begin());
        }
        std::optional<KeptLayer> captured = capture(*layer, tiles);
        if (!captured) {
            return std::nullopt;
        }
        seen.push_back(layer.get());
        k.layers.push_back(std::move(*captured));
        return k.layers.size() - 1;
    };
    for (const auto& layer : map.tilemaps) {
        const std::optional<std::size_t> i = layerOf(layer);
        // A map with any tile map that cannot be captured is not kept at all.
        if (!i) {
            return std::nullopt;
        }
        k.drawn.push_back(*i);
    }
    // named_tilemaps is a std::map, so names arrive sorted and once each.
    for (const auto& [name, layer] : map.named_tilemaps) {
        const std::optional<std::size_t> i = layerOf(layer);
        if (!i) {
            return std::nullopt;
        }
        k.named.emplace_back(name, *i);
    }
    // Copies the map without its tile maps, so the entry holds no tile map of the caller's.
    k.shape = map;
    k.shape.tilemaps.clear();
    k.shape.named_tilemaps.clear();
    return k;
}

LevelMap rebuild(const Kept& k, const std::shared_ptr<morv::Tileset>& tiles) {
    std::vector<std::shared_ptr<morv::Tilemap>> layers;
    layers.reserve(k.layers.size());
    for (const KeptLayer& kept : k.layers) {
        auto layer = std::make_shared<morv::Tilemap>(tiles, kept.hTiles, kept.vTiles);
        layer->wrapX = kept.wrapX;
        layer->wrapY = kept.wrapY;
        layer->name = kept.name;
        // The layer's cells are records of its own, made in one allocation:
        // each cell shares the block's lifetime, as set() would make it.
        auto cells = std::make_shared<std::vector<morv::TileCell>>(kept.cells.size());
        for (std::size_t i = 0; i < kept.cells.size(); ++i) {
            const KeptLayer::Cell& c = kept.cells[i];
            morv::TileCell& cell = (*cells)[i];
            cell.index = c.index;
            cell.flipX = c.flipX;
            cell.flipY = c.flipY;
            cell.rot90cw = c.rot90cw;
            layer->place(c.col, c.line, morv::TileCellPtr(cells, &cell));
        }
        layers.push_back(std::move(layer));
    }
    LevelMap map = k.shape;
    // Indexes point into layers, so a layer that is both drawn and named is the same Tilemap in
    // both lists, as after a parse.
    for (const std::size_t i : k.drawn) {
        map.tilemaps.push_back(layers[i]);
    }
    for (const auto& [name, i] : k.named) {
        map.named_tilemaps.emplace(name, layers[i]);
    }
    return map;
}

} // namespace

LevelMap LevelMapCache::read(const morv::Rom& rom, const std::string& map_name) {
    const auto block = rom.data->find(map_name + ".tmj");
    const auto tiles = rom.tilesets->find("tiles");
    // Any lookup failing goes straight to LevelMap::read, which raises the error and is counted as
    // a parse.
    if (block == rom.data->end() || !block->second || tiles == rom.tilesets->end() ||
        !tiles->second) {
        // Raises what the reader raises.
        ++parseCount;
        return LevelMap::read(rom, map_name);
    }
    const std::shared_ptr<const morv::tools::Bytes> bytes = block->second;
    std::vector<Kept>& maps = kept();
    for (auto k = maps.begin(); k != maps.end(); ++k) {
        // The block and the tile set must be the very objects seen before, and their sizes must
        // match.
        if (k->map_name == map_name && k->block.lock() == bytes && k->size == bytes->size() &&
            k->tiles.lock() == tiles->second && k->numTiles == tiles->second->numTiles()) {
            // Moves the hit to the front and keeps the others' order: [A, B, C] with a hit on C
            // becomes [C, A, B].
            std::rotate(maps.begin(), k, k + 1);
            return rebuild(maps.front(), tiles->second);
        }
    }
    // A read that traced, such as one with an unknown object, is not kept, so its trace lines
    // repeat on every read.
    const std::uint64_t traced = morv::traceCount();
    ++parseCount;
    LevelMap map = LevelMap::read(rom, map_name);
    if (morv::traceCount() == traced) {
        if (std::optional<Kept> k = keep(map_name, bytes, tiles->second, map)) {
            // The back is the least recently read, so it makes way when the list is full.
            if (maps.size() >= MAX_KEPT) {
                maps.pop_back();
            }
            maps.insert(maps.begin(), std::move(*k));
        }
    }
    return map;
}

std::uint64_t LevelMapCache::parses() {
    return parseCount;
}
