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

#include <algorithm>
#include <array>
#include <cmath>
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

// A step up to this length is taken whole: a dash (250 px/s) in the longest
// frame at 60 fps, 17 ms on the millisecond clock, so every frame at 60 fps
// moves as it always has. A longer step could carry the body past the middle
// of a wall's cell, or past the cell, before the push-out sees it.
constexpr double LONGEST_WHOLE_STEP = 4.25;
// A diagonal step of that length may come out a little longer in rounding.
constexpr double ROUNDING = 1e-9;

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

// How a move is taken: in `count` equal parts of (x, y), each followed by
// the push-out.
struct Parts {
    std::int64_t count;
    double x;
    double y;
};

// A move (sx, sy) along the unit direction n. No move needs more parts than
// it takes to cross the whole map, whatever the frame's time: by then the
// mover has met the walls on its way, so a longer move (an infinite one
// included) is cut there, in parts of LONGEST_WHOLE_STEP.
Parts partsOf(const morv::Tilemap& map, const morv::geom::Vec& n, double sx, double sy) {
    const double length = std::hypot(sx, sy);
    if (!(length > LONGEST_WHOLE_STEP + ROUNDING)) {
        return {1, sx, sy}; // NaN included: taken whole, as a short step is
    }
    const double across = (static_cast<double>(map.hTiles()) + map.vTiles()) * CELL;
    const double most = std::ceil(across / LONGEST_WHOLE_STEP) + 1;
    const double needed = std::ceil(length / LONGEST_WHOLE_STEP);
    if (needed <= most) {
        const auto count = static_cast<std::int64_t>(needed);
        return {count, sx / static_cast<double>(count), sy / static_cast<double>(count)};
    }
    // Along n, or against it for a negative speed or time.
    const double along = (n.x * sx + n.y * sy) < 0 ? -LONGEST_WHOLE_STEP : LONGEST_WHOLE_STEP;
    return {static_cast<std::int64_t>(most), n.x * along, n.y * along};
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
    const double sx = n.x * s->value * dt;
    const double sy = n.y * s->value * dt;
    morv::geom::Vec np{p->x + sx, p->y + sy};
    if (tilemap) {
        const Parts parts = partsOf(*tilemap, n, sx, sy);
        if (parts.count == 1) {
            pushOut(*tilemap, np);
        } else {
            // A long frame: so that no wall, closed gate or edge is stepped
            // over, each part is followed by the push-out.
            np = morv::geom::Vec{p->x, p->y};
            for (std::int64_t k = 0; k < parts.count; ++k) {
                np.x += parts.x;
                np.y += parts.y;
                pushOut(*tilemap, np);
            }
        }
    }
    p->prev = morv::geom::Vec{p->x, p->y};
    p->x = np.x;
    p->y = np.y;
}

} // namespace ecs::systems
