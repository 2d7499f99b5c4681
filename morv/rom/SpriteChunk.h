#pragma once

// SpriteChunk (kind 3): width (u8), height (u8), frameCount F (s32), F frames
// of duration (s32, ms) and width * height pixels, then animCount A (u16) and
// A animations of name (u16 length, UTF-8), from (s32), to (s32) and
// direction (s8).

#include "morv/rom/AssetBudget.h"
#include "morv/rom/RomChunk.h"

namespace morv {
class Sprite;
}

namespace morv::rom {

class SpriteChunk : public RomChunk {
public:
    SpriteChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(SPRITE, std::move(name), std::move(data)) {}

    // The sprite, named after the chunk, at (0, 0). A frame count of 0 or
    // less gives no frames; frames that the payload cannot hold raise the
    // byte reader's end-of-input error, more than RomLimits::MAX_FRAMES "Too
    // many frames (F, at most 65536)", before any is built. Frames and
    // animations are charged to budget before they are built.
    std::shared_ptr<Sprite> getSprite(AssetBudget& budget) const;
    std::shared_ptr<Sprite> getSprite() const {
        AssetBudget own;
        return getSprite(own);
    }

    // Sizes and directions must fit their fields ("Overflow"). Counts
    // beyond theirs raise "Too many frames in sprite N (F, at most 65536)",
    // "Too many animations in sprite N (A, at most 65535)" and "Animation
    // name too long in sprite N (B bytes, at most 65535)".
    static SpriteChunk encode(std::string name, const Sprite& sprite);
};

} // namespace morv::rom
