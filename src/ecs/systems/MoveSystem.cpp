/*
 * Moves each member that has Move, Pos, Speed and Direction by direction times speed times dt.
 * When the member has StayOnMap and a map rectangle was given, the result is clamped inside the
 * map by the body's half extents. The step's length is added to any Distance, and the member is
 * tagged with Remove once the distance reaches its max.
 */
#include "src/ecs/systems/MoveSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/StayOnMap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace ecs::systems {

using components::Direction;
using components::Distance;
using components::Move;
using components::Pos;
using components::Remove;
using components::Speed;
using components::StayOnMap;

namespace {

// The nearest point of [low, high] to v; the middle when the range is empty
// (a body wider than the map), and NaN stays NaN.
double within(double v, double low, double high) {
    // Example: a map 100 wide and a half width of 60 give low 60 and high 40, so the body is set
    // at 50, the map's middle.
    if (low > high) {
        return (low + high) * 0.5;
    }
    return v < low ? low : (v > high ? high : v);
}

} // namespace

MoveSystem::MoveSystem(std::optional<morv::geom::Rect> map)
    : UpdateSystem(classes<Move, Pos, Speed, Direction>()), map(std::move(map)) {}

void MoveSystem::updateEntity(Entity& e, double dt) {
    Pos* const p = e.peek<Pos>();
    const Speed* const speed = e.peek<Speed>();
    const Direction* const dir = e.peek<Direction>();
    if (!e.has<Move>() || !p || !speed || !dir) {
        return;
    }
    // Direction is not normalised. Direction (3, 4) at speed 10 with dt 0.1 moves 3 and 4 pixels,
    // a step of length 5.
    const double sx = dir->dx * speed->value * dt;
    const double sy = dir->dy * speed->value * dt;
    p->x += sx;
    p->y += sy;
    if (const StayOnMap* const body = e.peek<StayOnMap>(); body && map) {
        p->x = within(p->x, map->x + body->half_width, map->right() - body->half_width);
        p->y = within(p->y, map->y + body->half_height, map->bottom() - body->half_height);
    }
    if (Distance* const distance = e.peek<Distance>()) {
        // The unclamped step length is added, so a mover held at the map edge still gathers
        // distance.
        distance->traveled += std::sqrt(sx * sx + sy * sy);
        // No max means no limit. Reaching max exactly already tags the member with Remove.
        if (distance->max && *distance->max <= distance->traveled) {
            e.add({std::make_shared<Remove>()});
        }
    }
}

} // namespace ecs::systems
