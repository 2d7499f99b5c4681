#pragma once

// copyRegion: Sprite::sprite_region's pixel work on a DirectTarget, shared
// with the fonts so that a whole text takes the target once.

#include "morv/DirectTarget.h"
#include "morv/IndexMap.h"
#include "morv/Sprite.h"

#include <cstdint>

namespace morv {

// What sprite_region(target, ...) draws from frame, a frame of a sprite
// sheetWidth pixels wide.
void copyRegion(const DirectTarget& target, const SpriteFrame& frame, int64_t sheetWidth,
                int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t x, int32_t y,
                const IndexMap* colorMap);

} // namespace morv
