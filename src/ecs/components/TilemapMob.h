#pragma once

// TilemapMob: a tag: the tile-map drawing draws the entity's Sprite right after the layer "units",
// scrolled with the map.

#include "src/ecs/Component.h"

namespace ecs::components {

class TilemapMob : public ComponentOf<TilemapMob, "ecs.components.TilemapMob"> {};

} // namespace ecs::components
