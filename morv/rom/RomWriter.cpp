/*
 * Assembles an image in memory: the constructor writes the magic and the palette chunk, add
 * appends each chunk through its own write, and toBytes returns the buffer bare or deflated.
 */
#include "morv/rom/RomWriter.h"

#include "morv/rom/RomFlash.h"
#include "morv/tools/Zlib.h"

namespace morv::rom {

// Writing the palette first gives every image the first-chunk layout that RomFlash::fromBytes
// requires.
RomWriter::RomWriter(const PaletteChunk& palette) {
    output_.writeInt32(RomFlash::MAGIC_NUMBER);
    add(palette);
}

RomWriter& RomWriter::add(const RomChunk& chunk) {
    chunk.write(output_);
    return *this;
}

tools::Bytes RomWriter::toBytes(bool compressed) const {
    if (compressed) {
        return tools::Zlib::deflate(output_.bytes());
    }
    return output_.bytes();
}

} // namespace morv::rom
