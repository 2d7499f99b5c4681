#include "src/ecs/systems/HitSystem.h"

#include "src/ecs/ChangeLog.h"
#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"

#include "morv/Shape.h"
#include "morv/collisions/Collider.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace ecs::systems {

using components::Hitbox;
using components::Pos;
using morv::Shape;
using morv::collisions::Collider;
using morv::collisions::CollisionResult;

namespace {

Shape boxOf(const Hitbox& hb, const Pos& p) {
    return Shape::RECT(p.x + hb.shift.x, p.y + hb.shift.y, hb.width, hb.height);
}

// How b hits `box`, the box of a member of `group`: an offset only when b's
// hit box hits that group, has a callback and meets the box. Looked at
// without taking shares: a pass tests many pairs.
CollisionResult hitBy(const Entity& b, const Shape& box, HitGroup group) {
    const Hitbox* hb = b.peek<Hitbox>();
    if (!hb || hb->hit_group == group ||
        std::find(hb->hits.begin(), hb->hits.end(), group) == hb->hits.end()) {
        return CollisionResult::NONE;
    }
    const Pos* pb = b.peek<Pos>();
    if (!pb || !hb->callback) {
        return CollisionResult::NONE;
    }
    return Collider::collide(box, boxOf(*hb, *pb));
}

BroadPhase::Bounds boundsOf(const Shape& box) {
    return BroadPhase::Bounds::around(box.x, box.y, box.width * 0.5, box.height * 0.5);
}

// A member's visit searches the bucket of its group; it is a candidate in the
// buckets of the groups it hits (not its own), while it has a callback to call.
BroadPhase::Placement placeHitter(const Entity& e) {
    BroadPhase::Placement placement;
    const Hitbox* hb = e.peek<Hitbox>();
    const Pos* pb = e.peek<Pos>();
    if (!hb || !pb) {
        return placement;
    }
    const Shape box = boxOf(*hb, *pb);
    placement.own.present = true;
    placement.own.bucket = static_cast<std::size_t>(hb->hit_group);
    placement.own.x = box.x;
    placement.own.y = box.y;
    placement.own.width = box.width;
    placement.own.height = box.height;
    if (!hb->callback) {
        return placement;
    }
    for (const HitGroup g : hb->hits) {
        if (g != hb->hit_group) {
            placement.buckets.set(static_cast<std::size_t>(g));
        }
    }
    placement.bounds = boundsOf(box);
    return placement;
}

} // namespace

HitSystem::HitSystem() : UpdateSystem(classes<Hitbox, Pos>()), passes_(placeHitter) {}

void HitSystem::update(double) {
    const Snapshot members(ent_map());
    passes_.run(members,
                [this](Entity& a, std::size_t i, PairwisePass::Visit& pass) { visit(a, i, pass); });
}

void HitSystem::visit(Entity& a, std::size_t i, PairwisePass::Visit& pass) {
    pass.index.beginVisit();
    // The index holds a's records as they are now (see BroadPhase).
    const BroadPhase::Own own = pass.index.own(i);
    if (!own.present || !pass.index.searched(own.bucket)) {
        return;
    }
    const Shape boxA = Shape::RECT(own.x, own.y, own.width, own.height);
    const auto group = static_cast<HitGroup>(own.bucket);
    const std::size_t bucket = own.bucket;
    const BroadPhase::Bounds reach = boundsOf(boxA);
    std::vector<Entity*>& found = pass.found;
    pass.index.candidates(bucket, reach, BroadPhase::FROM_FIRST, a, found);
    std::uint64_t version = pass.index.version();
    // Held from the first call on, to tell whether a callback replaced them.
    std::shared_ptr<Hitbox> heldHitbox;
    std::shared_ptr<Pos> heldPos;
    for (std::size_t k = 0; k < found.size(); ++k) {
        Entity& b = *found[k];
        const CollisionResult r = hitBy(b, boxA, group);
        if (!r.isOffset() || !isMember(b)) {
            continue;
        }
        if (!heldHitbox) {
            // No outside code has run in this visit: still the records it began with.
            heldHitbox = a.get<Hitbox>();
            heldPos = a.get<Pos>();
        }
        // Held for the call: the callback may take the hit box off its entity.
        const std::shared_ptr<Hitbox> hit = b.get<Hitbox>();
        const std::uint32_t entryB = pass.index.candidateEntry(k);
        hit->callback(a, r.x, r.y);
        // The callback may have changed either in place; passes it runs in
        // (this one, and any it was started from) hear of both.
        ChangeLog::note(a.ID);
        ChangeLog::note(b.ID);
        pass.index.refresh(pass.log, *this, BroadPhase::memberEntry(i), entryB);
        pass.log.clear();
        if (!isMember(a) || a.peek<Hitbox>() != heldHitbox.get() ||
            a.peek<Pos>() != heldPos.get()) {
            return;
        }
        if (pass.index.version() != version) {
            pass.index.candidates(bucket, reach, b.ID, a, found);
            version = pass.index.version();
            k = static_cast<std::size_t>(-1);
        }
    }
}

void HitSystem::updateEntity(Entity& a, double) {
    const std::shared_ptr<Hitbox> ha = a.get<Hitbox>();
    const std::shared_ptr<Pos> pa = a.get<Pos>();
    if (!ha || !pa || !ent_map().contains(a.ID)) {
        return;
    }
    const Shape boxA = boxOf(*ha, *pa);
    const HitGroup group = ha->hit_group;
    const Snapshot members(ent_map());
    for (Entity& b : members) {
        if (&b == &a) {
            continue;
        }
        const CollisionResult r = hitBy(b, boxA, group);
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
