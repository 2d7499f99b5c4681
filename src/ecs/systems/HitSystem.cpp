#include "src/ecs/systems/HitSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"

#include "morv/Shape.h"
#include "morv/collisions/Collider.h"

#include <algorithm>
#include <memory>

namespace ecs::systems {

using components::Hitbox;
using components::Pos;
using morv::Shape;
using morv::collisions::Collider;

HitSystem::HitSystem() : UpdateSystem(classes<Hitbox, Pos>()) {}

void HitSystem::updateEntity(Entity& a, double) {
    const std::shared_ptr<Hitbox> ha = a.get<Hitbox>();
    const std::shared_ptr<Pos> pa = a.get<Pos>();
    if (!ha || !pa || !ent_map().contains(a.ID)) {
        return;
    }
    const Shape boxA = Shape::RECT(pa->x + ha->shift.x, pa->y + ha->shift.y, ha->width, ha->height);
    const HitGroup group = ha->hit_group;
    const Snapshot members(ent_map());
    for (Entity& b : members) {
        if (&b == &a) {
            continue;
        }
        // Looked at without taking shares: this loop visits every pair.
        const Hitbox* hb = b.peek<Hitbox>();
        if (!hb || hb->hit_group == group ||
            std::find(hb->hits.begin(), hb->hits.end(), group) == hb->hits.end()) {
            continue;
        }
        const Pos* pb = b.peek<Pos>();
        if (!pb || !hb->callback) {
            continue;
        }
        const auto r = Collider::collide(
            boxA, Shape::RECT(pb->x + hb->shift.x, pb->y + hb->shift.y, hb->width, hb->height));
        if (!r.isOffset() || !ent_map().contains(b.ID)) {
            continue;
        }
        // Held for the call: the callback may take the hit box off its entity.
        const std::shared_ptr<Hitbox> hit = b.get<Hitbox>();
        hit->callback(a, r.x, r.y);
        if (!ent_map().contains(a.ID) || a.peek<Hitbox>() != ha.get() ||
            a.peek<Pos>() != pa.get()) {
            return;
        }
    }
}

} // namespace ecs::systems
