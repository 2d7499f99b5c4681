#pragma once

// DirectSprite: the sprites shown while the entity moves sideways (hor) and up
// or down (ver); the direction-sprite system copies one into its Sprite.

#include "src/ecs/Component.h"

#include <string>
#include <utility>

namespace ecs::components {

class DirectSprite : public ComponentOf<DirectSprite, "ecs.components.DirectSprite"> {
public:
    DirectSprite(std::string hor, std::string ver) : hor(std::move(hor)), ver(std::move(ver)) {}

    std::string hor;
    std::string ver;
};

} // namespace ecs::components
