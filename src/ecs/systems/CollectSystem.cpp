/*
 * Each step moves a collectible straight toward the collector's Pos, at its own speed, and raises
 * that speed by PULL_GAIN times dt. When a step fails to bring it closer, the collector callback
 * runs and the collectible is tagged with Remove.
 */
#include "src/ecs/systems/CollectSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Collect.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"

#include "morv/geom/Vec.h"

#include <utility>

namespace ecs::systems {

using components::Collect;
using components::Pos;
using components::Remove;

namespace {

// How much the pull grows, in pixels a step, per second of play.
constexpr double PULL_GAIN = 7.5;

} // namespace

CollectSystem::CollectSystem(std::shared_ptr<Entity> collector)
    : UpdateSystem(classes<Collect>()), collector(std::move(collector)) {}

void CollectSystem::updateEntity(Entity& e, double dt) {
    Collect* const c = e.peek<Collect>();
    Pos* const p = e.peek<Pos>();
    if (!c || !p || !collector) {
        return;
    }
    const Pos* const cp = collector->peek<Pos>();
    if (!cp) {
        return;
    }
    morv::geom::Vec d{p->x - cp->x, p->y - cp->y};
    const double before = d.x * d.x + d.y * d.y;
    morv::geom::Vec::normalize(d, c->speed);
    p->x -= d.x;
    p->y -= d.y;
    const double after = (p->x - cp->x) * (p->x - cp->x) + (p->y - cp->y) * (p->y - cp->y);
    // A step counts as arrival only if it leaves the collectible farther away than before. Being
    // carried past the collector is not enough on its own. Say it is 3 away and moves 4: it lands
    // 1 past, and 1 <= 9, so it keeps going. The next step carries it 3 past the other way, and 9
    // > 1, so that step counts.
    if (after <= before) {
        c->speed += PULL_GAIN * dt;
        return;
    }
    if (c->cb) {
        c->cb(*collector);
    }
    e.add({std::make_shared<Remove>()});
}

} // namespace ecs::systems
