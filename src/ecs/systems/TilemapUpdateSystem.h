#pragma once

// TilemapUpdateSystem: writes the cells a TilemapUpdate lists into the level's
// tile layers of those names, every step the component stays (the gate that
// adds it is removed in the same step, so its cells are written once).
//
// A command outside its layer, or for a layer the level does not have, is
// skipped with a trace line naming the layer and the cell; the others are
// written.

#include "src/ecs/UpdateSystem.h"

#include <map>
#include <memory>
#include <string>

namespace morv {
class Tilemap;
}

namespace ecs::systems {

class TilemapUpdateSystem : public UpdateSystem {
public:
    // The level's tile layers by name, shared with the drawing and collision.
    using Tilemaps = std::map<std::string, std::shared_ptr<morv::Tilemap>>;

    explicit TilemapUpdateSystem(Tilemaps tilemaps);

    void updateEntity(Entity& e, double dt) override;

    const Tilemaps tilemaps;
};

} // namespace ecs::systems
