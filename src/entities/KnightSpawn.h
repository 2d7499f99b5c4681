#pragma once

// KnightSpawn: an invisible spawner that waits for an invader to come near,
// then brings a knight with its spawn effect onto its own position for every
// invader in range in that frame, and is spent from then on.

#include "src/ecs/Entity.h"

#include <memory>
#include <string_view>

namespace ecs::components {
class Pos;
}

namespace entities {

class KnightSpawn : public ecs::Entity {
public:
    // Waits at `pos` itself; a null one places it at (0, 0).
    explicit KnightSpawn(std::shared_ptr<ecs::components::Pos> pos);

    std::string_view className() const override { return "entities.KnightSpawn"; }

    // The proximity callback, once for each invader in range in the frame it
    // fires: the trigger goes, and one more knight comes.
    void onTrigger(ecs::Entity& other);
};

} // namespace entities
