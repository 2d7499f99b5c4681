#include "src/ecs/systems/MoveSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/StayOnMap.h"
#include "src/shared/FrameTime.h"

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
    if (low > high) {
        return (low + high) * 0.5;
    }
    return v < low ? low : (v > high ? high : v);
}

// Keeps the path of a long frame's step in the Pos for the hit pass.
void keepSweep(Pos& p, const morv::geom::Vec& from, double dt, double inRange) {
    // A short frame's hit pass sees the end of the step alone, as ever.
    if (!(dt > FrameTime::LONGEST_AT_60FPS)) {
        p.sweep.reset();
        return;
    }
    const double parts = std::ceil(dt * inRange / FrameTime::LONGEST_AT_60FPS);
    // NaN (an infinite frame cut at no distance) counts as one part.
    const double count = parts >= 1 ? std::min(parts, MoveSystem::MOST_SWEEP_PARTS) : 1;
    const morv::geom::Vec to{from.x + (p.x - from.x) * inRange, from.y + (p.y - from.y) * inRange};
    p.sweep = Pos::Sweep{from, to, {p.x, p.y}, static_cast<std::int32_t>(count)};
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
    const double sx = dir->dx * speed->value * dt;
    const double sy = dir->dy * speed->value * dt;
    const morv::geom::Vec from{p->x, p->y};
    p->x += sx;
    p->y += sy;
    if (const StayOnMap* const body = e.peek<StayOnMap>(); body && map) {
        p->x = within(p->x, map->x + body->half_width, map->right() - body->half_width);
        p->y = within(p->y, map->y + body->half_height, map->bottom() - body->half_height);
    }
    // The part of the step within the mover's range.
    double inRange = 1;
    if (Distance* const distance = e.peek<Distance>()) {
        const double length = std::sqrt(sx * sx + sy * sy);
        const double before = distance->traveled;
        distance->traveled += length;
        if (distance->max && *distance->max <= distance->traveled) {
            e.add({std::make_shared<Remove>()});
            const double part = (*distance->max - before) / length;
            // NaN (infinite ranges and lengths) takes the whole step.
            inRange = part >= 0 ? std::min(part, 1.0) : (part < 0 ? 0 : 1);
        }
    }
    keepSweep(*p, from, dt, inRange);
}

} // namespace ecs::systems
