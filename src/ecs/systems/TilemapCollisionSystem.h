#pragma once

// TilemapCollisionSystem: moves ground movers (knights, every unit but the
// flyer) by Speed along their Direction scaled to unit length, then pushes
// their body, a circle of radius 4 on their Pos, out of each solid cell of the
// 3 x 3 block of 8 x 8 cells around the new position. Solid are the non-empty
// cells of the tile map and everything outside it, so nothing leaves the map.
// The position before the step is kept in Pos.prev. A step is 1/60 s
// long (the level plays every frame in such steps): no step carries a body
// past the middle of a wall's cell.
//
// Without a tile map nothing is solid: members move unhindered.

#include "src/ecs/UpdateSystem.h"

#include <memory>

namespace morv {
class Tilemap;
}

namespace ecs::systems {

class TilemapCollisionSystem : public UpdateSystem {
public:
    explicit TilemapCollisionSystem(std::shared_ptr<morv::Tilemap> tilemap);

    void updateEntity(Entity& e, double dt) override;

    // The grid of the game's tile set, whatever the map's own tile size: the
    // map lies at the level's origin, CELL pixels a cell.
    static constexpr double CELL = 8;

    // The walls; shared with the drawing and with the tile-map updates.
    const std::shared_ptr<morv::Tilemap> tilemap;
};

} // namespace ecs::systems
