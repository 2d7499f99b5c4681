#pragma once

// DirectSpriteSystem: shows the horizontal sprite of a DirectSprite while the
// entity moves with any sideways part (mirrored when moving left), the vertical
// one while it moves straight up or down (upside down when moving down), and
// keeps the last choice while it stands still.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class DirectSpriteSystem : public UpdateSystem {
public:
    DirectSpriteSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
