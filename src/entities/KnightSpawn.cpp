/*
 * Builds a spawner that holds only a Pos and a ProximityTrigger watching for invaders within 50.
 * When the trigger fires, onTrigger removes the trigger and hands the engine a Knight on a copy of
 * the spawner's Pos. A SpawnEffect built from that knight is added along with it. Both links to
 * the spawner go through a weak EntityRef.
 */
#include "src/entities/KnightSpawn.h"

#include "src/ecs/Engine.h"
#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/ProximityTrigger.h"
#include "src/entities/Knight.h"
#include "src/entities/SpawnEffect.h"

#include <utility>

namespace entities {

namespace {

using namespace ecs::components;

// How near an invader comes before the knight appears.
constexpr double TRIGGER_DISTANCE = 50;

} // namespace

KnightSpawn::KnightSpawn(std::shared_ptr<Pos> pos) {
    ecs::EntityRef<KnightSpawn> self(*this);
    add({pos ? std::move(pos) : std::make_shared<Pos>(),
         std::make_shared<ProximityTrigger>(ecs::classes<Invader>(), TRIGGER_DISTANCE,
                                            [self](ecs::Entity& other) {
                                                if (const auto me = self.lock()) {
                                                    me->onTrigger(other);
                                                }
                                            })});
}

void KnightSpawn::onTrigger(ecs::Entity&) {
    // The trigger is removed first, so the spawner cannot fire again in a later frame.
    remove_cls<ProximityTrigger>();
    const std::shared_ptr<Pos> pos = get<Pos>();
    // The knight gets its own copy of the Pos, so it walks off without moving the spawner.
    auto knight = std::make_shared<Knight>(pos ? pos->clone() : std::make_shared<Pos>());
    // The effect is built before either is added, from the knight's Pos and BoundingBox.
    auto effect = std::make_shared<SpawnEffect>(*knight);
    // Without an engine, the trigger is still spent and nothing appears.
    if (ecs::Engine* const engine = this->engine()) {
        engine->addEntities({std::move(knight), std::move(effect)});
    }
}

} // namespace entities
