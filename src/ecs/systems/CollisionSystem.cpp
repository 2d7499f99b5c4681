#include "src/ecs/systems/CollisionSystem.h"

#include "src/ecs/ChangeLog.h"
#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Pos.h"

#include <cmath>
#include <cstdint>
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

BroadPhase::Bounds boundsOf(const Collision& c, const Pos& p) {
    const double r = std::abs(c.radius);
    return BroadPhase::Bounds::around(p.x + shiftX(c), p.y + shiftY(c), r, r);
}

// Every body is a candidate of every other: one bucket.
BroadPhase::Placement placeBody(const Entity& e) {
    BroadPhase::Placement placement;
    const Collision* c = e.peek<Collision>();
    const Pos* p = e.peek<Pos>();
    if (c && p) {
        placement.buckets.set(0);
        placement.bounds = boundsOf(*c, *p);
    }
    return placement;
}

bool touch(const Collision& ca, const Pos& pa, const Collision& cb, const Pos& pb) {
    const double dx = (pb.x + shiftX(cb)) - (pa.x + shiftX(ca));
    const double dy = (pb.y + shiftY(cb)) - (pa.y + shiftY(ca));
    const double reach = ca.radius + cb.radius;
    return dx * dx + dy * dy <= reach * reach;
}

} // namespace

CollisionSystem::CollisionSystem() : UpdateSystem(classes<Collision>()), passes_(placeBody) {}

void CollisionSystem::update(double) {
    const Snapshot members(ent_map());
    passes_.run(members,
                [this](Entity& a, std::size_t i, PairwisePass::Visit& pass) { visit(a, i, pass); });
}

void CollisionSystem::visit(Entity& a, std::size_t i, PairwisePass::Visit& pass) {
    pass.index.beginVisit();
    const Collision* ca = a.peek<Collision>();
    const Pos* pa = a.peek<Pos>();
    if (!ca || !pa || !isMember(a)) {
        return;
    }
    std::vector<Entity*>& found = pass.found;
    pass.index.candidates(0, boundsOf(*ca, *pa), BroadPhase::FROM_FIRST, a, found);
    // Held from the first call on, to tell whether a callback replaced them.
    Body bodyA;
    const auto intact = [this](Entity& e, const Body& body) {
        return isMember(e) && e.peek<Collision>() == body.collision.get() &&
               e.peek<Pos>() == body.pos.get();
    };
    // The callback may have changed either in place; passes it runs in (this
    // one, and any it was started from) hear of both.
    const auto after = [&](Entity& b, std::uint32_t entryB) {
        ChangeLog::note(a.ID);
        ChangeLog::note(b.ID);
        pass.index.refresh(pass.log, *this, BroadPhase::memberEntry(i), entryB);
        pass.log.clear();
    };
    for (std::size_t k = 0; k < found.size(); ++k) {
        Entity& b = *found[k];
        if (!isMember(b)) {
            continue;
        }
        const Collision* cb = b.peek<Collision>();
        const Pos* pb = b.peek<Pos>();
        // a's records are those it began with, or the visit has ended.
        if (!cb || !pb || !touch(*ca, *pa, *cb, *pb)) {
            continue;
        }
        if (!bodyA.collision) {
            // No outside code has run in this visit: still the records it began with.
            bodyA = {a.get<Collision>(), a.get<Pos>()};
        }
        const Body bodyB{b.get<Collision>(), b.get<Pos>()};
        const std::uint32_t entryB = pass.index.candidateEntry(k);
        bool called = false;
        if (ca->callback) {
            ca->callback(b);
            after(b, entryB);
            called = true;
            if (!intact(a, bodyA)) {
                return;
            }
        }
        if (intact(b, bodyB) && bodyB.collision->callback) {
            bodyB.collision->callback(a);
            after(b, entryB);
            called = true;
            if (!intact(a, bodyA)) {
                return;
            }
        }
        if (called) {
            // Either may have moved a, or changed the members.
            pass.index.candidates(0, boundsOf(*ca, *pa), b.ID, a, found);
            k = static_cast<std::size_t>(-1);
        }
    }
}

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
        if (!touch(ca, *bodyA.pos, cb, *bodyB.pos)) {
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
