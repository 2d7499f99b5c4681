#pragma once

// LevelMapCache: LevelMap::read without reading a map twice. A level is built
// for every attempt and for the shop's background, inside one frame; parsing
// the map's JSON and decoding its layers is most of that. The first read of a
// map block is parsed and kept; a later read of the same block (the same
// object: a cartridge's blocks do not change) over the same tile set gets the
// same map from what was kept: new tile maps with new cells like the first
// read's, and the same objects, spawn points and next map.
//
// A read that raises an error or writes a trace line is not kept, so it
// repeats as a first read would; so is a map whose tile maps carry anything
// the reader does not write. At most MAX_KEPT maps are kept, the least
// recently read one making way.

#include "src/tiled/LevelMap.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace morv {
class Rom;
}

class LevelMapCache {
public:
    static constexpr std::size_t MAX_KEPT = 4;

    // What LevelMap::read(rom, map_name) returns or raises.
    static LevelMap read(const morv::Rom& rom, const std::string& map_name);

    // How many reads so far have parsed their map rather than rebuilt a kept
    // one: what a test sees of the keeping.
    static std::uint64_t parses();
};
