#pragma once

// Turns a manifest into the chunks of a cartridge image, in manifest order,
// reading and checking every source on the way. Any problem raises an error
// that names the manifest, the chunk (its kind and name) and, where it
// applies, the file and the pixel, with whatever of them comes from outside
// escaped (morv/tools/Printable.h). A picture's size, and whether a tile set
// is cut into whole tiles, are checked from its header before its pixels are
// decoded. A chunk that takes the image past the reader's limit on its size
// (RomLimits::MAX_IMAGE_BYTES, once unwrapped) is refused with what would
// pass it: a data file or a WAV file before it is read, when its size is more
// than the image can still hold (a WAV file's samples counted as all of it but
// the smallest header), and a tile set before its picture is decoded.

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
