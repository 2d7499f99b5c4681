#include "src/ecs/systems/TilemapCollisionSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/TilemapCollision.h"

#include "morv/Arith.h"
#include "morv/Shape.h"
#include "morv/Tilemap.h"
#include "morv/collisions/Collider.h"
#include "morv/geom/Vec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace ecs::systems {

using components::Direction;
using components::Pos;
using components::Speed;
using components::TilemapCollision;
using morv::Shape;
using morv::collisions::Collider;

namespace {

constexpr double CELL = TilemapCollisionSystem::CELL;
// Every ground mover's body, whatever its TilemapCollision says.
constexpr double BODY_RADIUS = 4;

bool solid(const morv::Tilemap& map, std::int64_t i, std::int64_t j) {
    if (i < 0 || j < 0 || i >= map.hTiles() || j >= map.vTiles()) {
        return true;
    }
    return map.get(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j)) != nullptr;
}

// Pushes the body at np out of the solid cells of the 3 x 3 block around it,
// column by column, each push seen by the next test.
void pushOut(const morv::Tilemap& map, morv::geom::Vec& np) {
    // Widened, so the block round a cell at the end of the integer range
    // does not overflow; such cells lie outside the map and are solid.
    const std::int64_t i0 = morv::floorToInt(np.x / CELL);
    const std::int64_t j0 = morv::floorToInt(np.y / CELL);
    std::array<Shape, 9> walls;
    std::size_t count = 0;
    for (std::int64_t i = i0 - 1; i <= i0 + 1; ++i) {
        for (std::int64_t j = j0 - 1; j <= j0 + 1; ++j) {
            if (solid(map, i, j)) {
                walls[count++] = Shape::RECT(static_cast<double>(i) * CELL + CELL / 2,
                                             static_cast<double>(j) * CELL + CELL / 2, CELL, CELL);
            }
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        const auto r = Collider::collide(Shape::CIRCLE(np.x, np.y, BODY_RADIUS), walls[k]);
        if (r.isOffset()) {
            np.x -= r.x;
            np.y -= r.y;
        }
    }
}

} // namespace

TilemapCollisionSystem::TilemapCollisionSystem(std::shared_ptr<morv::Tilemap> tilemap)
    : UpdateSystem(classes<TilemapCollision, Pos, Direction, Speed>()),
      tilemap(std::move(tilemap)) {}

void TilemapCollisionSystem::updateEntity(Entity& e, double dt) {
    Pos* const p = e.peek<Pos>();
    const Direction* const dir = e.peek<Direction>();
    const Speed* const s = e.peek<Speed>();
    if (!e.has<TilemapCollision>() || !p || !dir || !s) {
        return;
    }
    morv::geom::Vec n{dir->dx, dir->dy};
    morv::geom::Vec::normalize(n);
    morv::geom::Vec np{p->x + n.x * s->value * dt, p->y + n.y * s->value * dt};
    if (tilemap) {
        pushOut(*tilemap, np);
    }
    p->prev = morv::geom::Vec{p->x, p->y};
    p->x = np.x;
    p->y = np.y;
}

} // namespace ecs::systems
