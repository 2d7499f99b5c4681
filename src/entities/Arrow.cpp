/*
 * Builds an arrow entity from the positions of two other entities. It copies the source's Pos,
 * turns the offset to the target's Pos into a unit heading, and attaches movement, a hit box, an
 * Arrow length and a particle trail in one add call. The hit box holds only a weak EntityRef to
 * the arrow, so its callback does nothing once the arrow is gone. Otherwise onCollision puts
 * Damage and a Sound on the struck entity and marks the arrow with Remove.
 */
#include "src/entities/Arrow.h"

#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Arrow.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"

#include "morv/geom/Vec.h"

#include <cmath>
#include <memory>
#include <vector>

namespace entities {

namespace {

using namespace ecs::components;

constexpr double SPEED = 100;
constexpr double DAMAGE = 1;
constexpr const char* HIT_SOUND = "hit1";
constexpr double LENGTH = 3;
// Straight down the screen: toward the units an archer aims at.
constexpr morv::geom::Vec NO_AIM_HEADING{0, 1};
// The trail emits every 0.01 to 0.05 seconds, and its particles live 0.3 to 1 second.
constexpr RangeF TRAIL_INTERVAL{0.01, 0.05};
constexpr RangeF TRAIL_TTL{0.3, 1};
const std::vector<std::int32_t> TRAIL_COLORS{25, 22};

// Returns a copy of e's Pos, so moving the arrow never drags the source along. An entity without a
// Pos yields a fresh default Pos.
std::shared_ptr<Pos> positionOf(const ecs::Entity& e) {
    const std::shared_ptr<Pos> p = e.get<Pos>();
    return p ? p->clone() : std::make_shared<Pos>();
}

} // namespace

Arrow::Arrow(const ecs::Entity& source, const ecs::Entity& target) {
    // The hit box callback captures this handle instead of `this`; lock() yields null once the
    // arrow is gone.
    ecs::EntityRef<Arrow> self(*this);
    std::shared_ptr<Pos> from = positionOf(source);
    const std::shared_ptr<Pos> to = positionOf(target);
    // Example: a source at (10, 20) and a target at (13, 24) give (3, 4), which normalizing turns
    // into (0.6, 0.8).
    morv::geom::Vec heading{to->x - from->x, to->y - from->y};
    morv::geom::Vec::normalize(heading);
    // A standing arrow would never spend its range: it would stay for good.
    if ((heading.x == 0 && heading.y == 0) || !std::isfinite(heading.x) ||
        !std::isfinite(heading.y)) {
        heading = NO_AIM_HEADING;
    }

    auto trail = std::make_shared<ParticleEmitter>();
    trail->setIntervalRange(TRAIL_INTERVAL.from, TRAIL_INTERVAL.to);
    trail->ttl = TRAIL_TTL;
    trail->colors = TRAIL_COLORS;

    // The arrow starts on the copied source position. Its hit box is 1 by 1 with no shift, sits in
    // the enemy-projectile group and reports only player-group boxes.
    add({std::move(from), std::make_shared<Speed>(SPEED),
         std::make_shared<Direction>(heading.x, heading.y), std::make_shared<Move>(),
         std::make_shared<Hitbox>(HitGroup::ENEMY_PROJECTILE,
                                  std::vector<HitGroup>{HitGroup::PLAYER}, 1, 1, 0, 0,
                                  [self](ecs::Entity& other, double ox, double oy) {
                                      if (const auto me = self.lock()) {
                                          me->onCollision(other, ox, oy);
                                      }
                                  }),
         std::make_shared<ecs::components::Arrow>(LENGTH), std::move(trail)});
}

// The hit offsets are ignored: any touch deals the full DAMAGE, and HIT_SOUND is put on the struck
// entity, not on the arrow.
void Arrow::onCollision(ecs::Entity& other, double, double) {
    other.add({std::make_shared<Damage>(DAMAGE), std::make_shared<Sound>(HIT_SOUND)});
    // The arrow only marks itself with Remove; it is not taken out within this call.
    add({std::make_shared<Remove>()});
}

} // namespace entities
