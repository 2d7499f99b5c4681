#pragma once

// SpriteRender: a tag: the overlay drawing draws the entity's Sprite at its Pos, after the tile
// map.

#include "src/ecs/Component.h"

namespace ecs::components {

class SpriteRender : public ComponentOf<SpriteRender, "ecs.components.SpriteRender"> {};

} // namespace ecs::components
