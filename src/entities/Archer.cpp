/*
 * Builds an archer entity from a Pos and a repeating Timer whose callback calls onTimer. Each
 * firing queries the engine for invaders with a hitbox on the player's side, at or below the
 * archer and within reach. It picks one of them with the game's RNG and adds an Arrow aimed at it,
 * carrying a Distance limit.
 */
#include "src/entities/Archer.h"

#include "src/ecs/Engine.h"
#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Timer.h"
#include "src/entities/Arrow.h"

#include "kit/Random.h"
#include "morv/RNG.h"

#include <memory>
#include <vector>

namespace entities {

namespace {

using namespace ecs::components;

// Seconds between shots: the timer's interval.
constexpr double SHOT_INTERVAL = 0.5;
// How far it aims, and how far its arrows fly.
constexpr double REACH = 75;
// Given to each arrow's Distance as its second value, the first starting at 0.
constexpr double ARROW_RANGE = 75;

} // namespace

Archer::Archer(double x, double y) {
    // The callback captures this reference, not the entity, and calls onTimer only while lock()
    // yields the archer.
    ecs::EntityRef<Archer> self(*this);
    add({std::make_shared<Pos>(x, y),
         std::make_shared<Timer>(SHOT_INTERVAL, SHOT_INTERVAL * kit::Random::uniform(), [self]() {
             if (const auto me = self.lock()) {
                 me->onTimer();
             }
         })});
}

void Archer::onTimer() {
    const std::shared_ptr<Pos> pos = get<Pos>();
    ecs::Engine* const engine = this->engine();
    if (!pos || engine == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<ecs::Entity>> inSight =
        engine->query<Hitbox, Invader>([&pos](ecs::Entity& e) {
            const std::shared_ptr<Pos> p = e.get<Pos>();
            // y grows downward here, so with the archer at y 50 a unit at y 40 is skipped and one
            // at y 60 is considered.
            if (!p || e.get<Hitbox>()->hit_group != HitGroup::PLAYER || p->y < pos->y) {
                return false;
            }
            const double dx = p->x - pos->x;
            const double dy = p->y - pos->y;
            // Compared squared: dx 45, dy 60 gives 2025 + 3600 = 5625, which equals 75 squared, so
            // the unit is just in reach.
            return dx * dx + dy * dy <= REACH * REACH;
        });
    // Nothing in sight draws no random number.
    if (inSight.empty()) {
        return;
    }
    // inSight is not empty here, so oneof has an element to choose.
    const std::shared_ptr<ecs::Entity>* target = morv::RNG::oneof(inSight);
    auto arrow = std::make_shared<Arrow>(*this, **target);
    arrow->add({std::make_shared<Distance>(0, ARROW_RANGE)});
    // The arrow joins the engine as a new entity.
    engine->addEntities({std::move(arrow)});
}

} // namespace entities
