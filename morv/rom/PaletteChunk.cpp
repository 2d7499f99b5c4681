#include "morv/rom/PaletteChunk.h"

#include "morv/Error.h"

#include <vector>

namespace morv::rom {

// A colour with the block of its format (4 components), its index, its
// place in the luminance order and the sort's room, and its node in the
// colour look-up.
static_assert(sizeof(Color32) + 4 * sizeof(int32_t) + 16 + 3 * sizeof(int32_t) + 4 * sizeof(void*) +
                  16 <=
              RomLimits::COLOUR_BYTES);

Palette PaletteChunk::getPalette(AssetBudget& budget) const {
    tools::ByteReader input(*data, PAYLOAD);
    const int32_t count = input.readByte("the colour count");
    input.require(int64_t{count} * 3, "the colours");
    budget.charge(count, RomLimits::COLOUR_BYTES);
    std::vector<Color32> colors;
    colors.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        colors.push_back(Color32::ofRGB8(input.readUInt24()));
    }
    return Palette(std::move(colors));
}

PaletteChunk PaletteChunk::encode(std::string name, const Palette& palette) {
    if (palette.numColors() > 255) {
        throw Error("Too many colours for a palette chunk (" + std::to_string(palette.numColors()) +
                    ")");
    }
    tools::ByteWriter output;
    output.writeByte(palette.numColors());
    for (const Color32& color : palette.colors) {
        output.writeUInt24(color.hash & 0xFFFFFF);
    }
    return PaletteChunk(std::move(name), std::make_shared<tools::Bytes>(output.take()));
}

} // namespace morv::rom
