#pragma once

// Turns a manifest into the chunks of a cartridge image, in manifest order,
// reading and checking every source on the way. Any problem raises an error
// that names the chunk (its kind and name) and, where it applies, the file and
// the pixel. A chunk that takes the image past the reader's size limit
// raises the reader's own message for an image stored in that form
// (RomFlash::requireImageSize): a data file or a WAV file does before it is
// read, when its size is more than the image can still hold (a WAV file's
// samples counted as all of it but the smallest header), and a tile set
// before its picture is decoded.

#include "morv/rom/RomChunk.h"
#include "tools/pack/Manifest.h"

#include <vector>

namespace romtool {

class Packer {
public:
    // The first chunk is the palette's. compressed: the image is to be
    // stored zlib-wrapped.
    static std::vector<morv::rom::RomChunk> pack(const Manifest& manifest, bool compressed = true);
};

} // namespace romtool
