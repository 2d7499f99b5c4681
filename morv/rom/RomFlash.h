#pragma once

// RomFlash: reads a cartridge image into a Rom. The image is the 4 bytes
// "QOVM", a palette chunk, then any chunks back to back up to its last byte;
// stored, it is usually wrapped as one zlib stream. Every size in the image
// is checked against the bytes that remain, and what it decodes to against
// RomLimits, before anything of that size is built.

#include "morv/Palette.h"
#include "morv/Rom.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace morv::rom {

class RomFlash {
public:
    // "QOVM" read as a little-endian 32-bit integer.
    static constexpr int32_t MAGIC_NUMBER = 0x4D564F51;

    // Reads the image (zlib-wrapped when compressed). The decoded assets are
    // added to the maps given in maps, in place, and the Rom holds those very
    // maps; absent ones are created. Nothing is added before the whole image
    // has been read: after an error the given maps are as they were.
    // Errors: the inflater's, requireImageSize's, "Invalid magic number",
    // "First chunk in the ROM must be Palette (0x00). Got: 0xKK", and, with
    // the chunk's place in front, such as `chunk 3 (sprite "hero"): Eof
    // reading the frames (64 bytes) at offset 6 of the payload` (the name as
    // morv::tools::printableQuoted shows it), the byte reader's end-of-input
    // and out-of-bounds errors, the decoders' own and AssetBudget's. Offsets
    // count from the start of the image (once unwrapped) in a chunk's header
    // and from the start of its payload in the payload. Chunks of a kind
    // above 6, and fonts of a type other than glyph table or grid, are
    // skipped. At no time does reading hold more than RomLimits::READ_BYTES
    // beside bytes.
    static std::shared_ptr<Rom> fromBytes(std::span<const uint8_t> bytes, bool compressed = true,
                                          const RomContent& maps = {});

    // Raises what fromBytes raises for an image of that many bytes (once
    // unwrapped) stored in that form when it is above
    // RomLimits::MAX_IMAGE_BYTES: "Inflated data exceeds 67108864 bytes" for
    // a zlib-wrapped image, "Image exceeds 67108864 bytes" for a bare one.
    static void requireImageSize(int64_t bytes, bool compressed);

    // Without a palette, the built-in 16 colours.
    static std::shared_ptr<Rom> create(std::optional<Palette> palette, const RomContent& content);
    static std::shared_ptr<Rom> empty(std::optional<Palette> palette = std::nullopt);
};

} // namespace morv::rom
