#pragma once

// Turns a manifest into the chunks of a cartridge image, in manifest order,
// reading and checking every source on the way. Any problem raises an error
// that names the chunk (its kind and name) and, where it applies, the file and
// the pixel.

#include "morv/rom/RomChunk.h"
#include "tools/pack/Manifest.h"

#include <vector>

namespace romtool {

class Packer {
public:
    // The first chunk is the palette's.
    static std::vector<morv::rom::RomChunk> pack(const Manifest& manifest);
};

} // namespace romtool
