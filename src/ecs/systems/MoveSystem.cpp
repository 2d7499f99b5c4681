#include "src/ecs/systems/MoveSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Speed.h"

#include <cmath>
#include <memory>

namespace ecs::systems {

using components::Direction;
using components::Distance;
using components::Move;
using components::Pos;
using components::Remove;
using components::Speed;

MoveSystem::MoveSystem() : UpdateSystem(classes<Move, Pos, Speed, Direction>()) {}

void MoveSystem::updateEntity(Entity& e, double dt) {
    Pos* const p = e.peek<Pos>();
    const Speed* const speed = e.peek<Speed>();
    const Direction* const dir = e.peek<Direction>();
    if (!e.has<Move>() || !p || !speed || !dir) {
        return;
    }
    const double sx = dir->dx * speed->value * dt;
    const double sy = dir->dy * speed->value * dt;
    p->x += sx;
    p->y += sy;
    if (Distance* const distance = e.peek<Distance>()) {
        distance->traveled += std::sqrt(sx * sx + sy * sy);
        if (distance->max && *distance->max <= distance->traveled) {
            e.add({std::make_shared<Remove>()});
        }
    }
}

} // namespace ecs::systems
