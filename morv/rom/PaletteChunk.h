#pragma once

// PaletteChunk (kind 0): a colour count (u8), then each colour as 0xRRGGBB
// (u24, so its bytes are blue, green, red). Colours become entries 1..n.

#include "morv/Palette.h"
#include "morv/rom/AssetBudget.h"
#include "morv/rom/RomChunk.h"

namespace morv::rom {

class PaletteChunk : public RomChunk {
public:
    PaletteChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(PALETTE, std::move(name), std::move(data)) {}

    // Every colour opaque; alpha in the source is not kept. The colours are
    // charged to budget (alone, to a budget of their own).
    Palette getPalette(AssetBudget& budget) const;
    Palette getPalette() const {
        AssetBudget own;
        return getPalette(own);
    }

    // More than 255 colours raise "Too many colours for a palette chunk (N)".
    static PaletteChunk encode(std::string name, const Palette& palette);
};

} // namespace morv::rom
