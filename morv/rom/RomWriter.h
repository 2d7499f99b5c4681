#pragma once

// RomWriter: builds a cartridge image for producers of images: the magic,
// the palette chunk first, then the chunks in the order added, the whole
// optionally wrapped as one zlib stream. Each chunk class has an encode
// function that makes its payload from the engine object.

#include "morv/rom/PaletteChunk.h"
#include "morv/rom/RomChunk.h"
#include "morv/tools/ByteWriter.h"

namespace morv::rom {

class RomWriter {
public:
    explicit RomWriter(const PaletteChunk& palette);

    // Raises the chunk's write errors; the image is unchanged then.
    RomWriter& add(const RomChunk& chunk);

    // The image, zlib-wrapped (as the game embeds it) when compressed.
    tools::Bytes toBytes(bool compressed = true) const;

private:
    tools::ByteWriter output_;
};

} // namespace morv::rom
