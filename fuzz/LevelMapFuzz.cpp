// Feeds arbitrary bytes to the level's map reader as a map block, over a tile
// set of the cartridge's size. scripts/test runs it on inputs up to 1 MiB, so
// that it reaches nesting far deeper than the reader allows, with the
// dictionary LevelMapFuzz.dict of the map's keys and tokens. Its own errors
// (morv::Error) are the expected outcome of bad input; anything else that
// escapes, a sanitizer report, a leak, an allocation past the fuzzer's limit,
// or a map read without error that the level could not use, is a bug.

#include "morv/Error.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/Trace.h"
#include "src/tiled/LevelMap.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t CARTRIDGE_TILES = 29;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// What the level relies on in a map read without error.
void check(const LevelMap& level, int32_t numTiles) {
    for (const auto& layer : level.tilemaps) {
        require(layer->name != "collision" && !layer->wrapX && !layer->wrapY);
    }
    for (const auto& [name, layer] : level.named_tilemaps) {
        require(layer->name == name);
        for (int32_t row = 0; row < layer->vTiles(); ++row) {
            for (int32_t column = 0; column < layer->hTiles(); ++column) {
                const morv::TileCellPtr cell = layer->get(column, row);
                require(!cell || (cell->index >= 0 && cell->index < numTiles));
            }
        }
    }
    size_t spawns = 0;
    for (const MapObject& o : level.objects) {
        if (o.type == MapObject::Type::GATE) {
            require(o.tx >= 0 && o.ty >= 0 && o.tx + 1 < LevelMap::MAX_SIDE &&
                    o.ty + 1 < LevelMap::MAX_SIDE);
            for (const auto& [name, layer] : level.named_tilemaps) {
                require(layer->inBounds(o.tx, o.ty) && layer->inBounds(o.tx + 1, o.ty + 1));
            }
        } else if (o.type != MapObject::Type::END) {
            require(std::isfinite(o.centre.x) && std::isfinite(o.centre.y));
        }
        spawns += o.type == MapObject::Type::SPAWN ? 1 : 0;
    }
    require(spawns == level.spawn_points.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto tiles = std::make_shared<morv::Tileset>(
        8, 8, std::make_shared<morv::Tileset::Bytes>(size_t{CARTRIDGE_TILES} * 64));
    // Unknown objects are traced; the fuzzer's output has no use for them.
    static const morv::TraceSink previous = morv::setTraceSink([](const std::string&) {});
    (void)previous;
    try {
        check(LevelMap::parse("fuzz", {data, size}, tiles), CARTRIDGE_TILES);
    } catch (const morv::Error&) {
    }
    return 0;
}
