#include "src/ecs/systems/CollisionSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Pos.h"

#include <memory>

namespace ecs::systems {

using components::Collision;
using components::Pos;

namespace {

struct Body {
    std::shared_ptr<Collision> collision;
    std::shared_ptr<Pos> pos;
};

double shiftX(const Collision& c) {
    return c.shift ? c.shift->x : 0;
}

double shiftY(const Collision& c) {
    return c.shift ? c.shift->y : 0;
}

} // namespace

CollisionSystem::CollisionSystem() : UpdateSystem(classes<Collision>()) {}

void CollisionSystem::updateEntity(Entity& a, double) {
    const Body bodyA{a.get<Collision>(), a.get<Pos>()};
    if (!bodyA.collision || !bodyA.pos || !ent_map().contains(a.ID)) {
        return;
    }
    // Whether `e` still takes part with the records it had when its test began.
    const auto intact = [this](Entity& e, const Body& body) {
        return ent_map().contains(e.ID) && e.get<Collision>() == body.collision &&
               e.get<Pos>() == body.pos;
    };
    const Snapshot members(ent_map());
    for (Entity& b : members) {
        if (b.ID == a.ID || !ent_map().contains(b.ID)) {
            continue;
        }
        const Body bodyB{b.get<Collision>(), b.get<Pos>()};
        if (!bodyB.collision || !bodyB.pos) {
            continue;
        }
        const Collision& ca = *bodyA.collision;
        const Collision& cb = *bodyB.collision;
        const double dx = (bodyB.pos->x + shiftX(cb)) - (bodyA.pos->x + shiftX(ca));
        const double dy = (bodyB.pos->y + shiftY(cb)) - (bodyA.pos->y + shiftY(ca));
        const double reach = ca.radius + cb.radius;
        if (!(dx * dx + dy * dy <= reach * reach)) {
            continue;
        }
        if (ca.callback) {
            ca.callback(b);
            if (!intact(a, bodyA)) {
                return;
            }
            if (!intact(b, bodyB)) {
                continue;
            }
        }
        if (cb.callback) {
            cb.callback(a);
            if (!intact(a, bodyA)) {
                return;
            }
        }
    }
}

} // namespace ecs::systems
