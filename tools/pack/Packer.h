#pragma once

// Turns a manifest into the chunks of a cartridge image, in manifest order,
// reading and checking every source on the way. Any problem raises an error
// that names the chunk (its kind and name) and, where it applies, the file and
// the pixel.

#include "tools/pack/Manifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace romtool {

struct PackedChunk {
    ChunkKind kind;
    std::string name;
    std::vector<uint8_t> data;
};

class Packer {
public:
    static std::vector<PackedChunk> pack(const Manifest& manifest);
};

} // namespace romtool
