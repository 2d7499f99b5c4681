/*
 * Builds a level's systems as one ordered list from the parts the level hands over. build first
 * checks that the tile-map render system exists. It then works out the map rectangle for
 * MoveSystem from the collision layer and constructs every other system with the part it uses. The
 * shared particle store goes to both the particle update and the particle render system. The
 * particle renderer is appended after all the others.
 */
#include "src/ecs/systems/LevelSystems.h"

#include "src/ecs/systems/ApproachSystem.h"
#include "src/ecs/systems/ArrowRenderSystem.h"
#include "src/ecs/systems/ClosestSystem.h"
#include "src/ecs/systems/CollectSystem.h"
#include "src/ecs/systems/CollisionSystem.h"
#include "src/ecs/systems/ControllerSystem.h"
#include "src/ecs/systems/CooldownSystem.h"
#include "src/ecs/systems/DamageSystem.h"
#include "src/ecs/systems/DashSystem.h"
#include "src/ecs/systems/DirectSpriteSystem.h"
#include "src/ecs/systems/HealthBarSystem.h"
#include "src/ecs/systems/HealthRenderSystem.h"
#include "src/ecs/systems/HealthSystem.h"
#include "src/ecs/systems/HitSystem.h"
#include "src/ecs/systems/IntervalSpawnSystem.h"
#include "src/ecs/systems/MoveSystem.h"
#include "src/ecs/systems/ParticlesRenderSystem.h"
#include "src/ecs/systems/ParticlesUpdateSystem.h"
#include "src/ecs/systems/PlaySystem.h"
#include "src/ecs/systems/ProximityTriggerSystem.h"
#include "src/ecs/systems/RecordSystem.h"
#include "src/ecs/systems/RemoveSystem.h"
#include "src/ecs/systems/RenderRenderSystem.h"
#include "src/ecs/systems/RepositionSystem.h"
#include "src/ecs/systems/SoundSystem.h"
#include "src/ecs/systems/SpriteRenderSystem.h"
#include "src/ecs/systems/TilemapCollisionSystem.h"
#include "src/ecs/systems/TilemapRenderSystem.h"
#include "src/ecs/systems/TimerSystem.h"

#include "morv/Error.h"
#include "morv/Tilemap.h"
#include "morv/geom/Rect.h"

#include <optional>

namespace ecs::systems {

namespace {

// The map's rectangle, as far as the ground movers' edges reach: the
// collision layer's cells.
std::optional<morv::geom::Rect> mapArea(const morv::Tilemap* collision) {
    // Without a collision layer there is no rectangle, so MoveSystem holds no StayOnMap mover.
    if (!collision) {
        return std::nullopt;
    }
    constexpr double CELL = TilemapCollisionSystem::CELL;
    // Columns times CELL give the width and rows times CELL the height, from the origin. For
    // example, a layer 40 tiles across and 30 down spans 40·CELL by 30·CELL.
    return morv::geom::Rect(0, 0, collision->hTiles() * CELL, collision->vTiles() * CELL);
}

} // namespace

std::vector<std::shared_ptr<System>> LevelSystems::build(const Parts& parts) {
    // Checked before anything is built, so a missing renderer throws morv::Error and no system is
    // constructed.
    if (!parts.tilemapRenderSystem) {
        throw morv::Error("A level's systems need its tile-map render system");
    }
    // The position in this list is the step order. MoveSystem writes positions before HitSystem
    // and CollisionSystem read them, and DamageSystem runs before HealthSystem, so damage can lead
    // to a Death in the same step. Reordering entries changes which system sees which values.
    std::vector<std::shared_ptr<System>> systems{
        std::make_shared<ControllerSystem>(parts.controller),
        std::make_shared<DirectSpriteSystem>(),
        std::make_shared<ProximityTriggerSystem>(),
        std::make_shared<ClosestSystem>(),
        std::make_shared<TimerSystem>(),
        std::make_shared<CooldownSystem>(),
        std::make_shared<ApproachSystem>(),
        std::make_shared<MoveSystem>(mapArea(parts.collision.get())),
        std::make_shared<RepositionSystem>(),
        std::make_shared<CollectSystem>(parts.collector),
        std::make_shared<DashSystem>(),
        std::make_shared<HitSystem>(),
        std::make_shared<CollisionSystem>(),
        std::make_shared<TilemapCollisionSystem>(parts.collision),
        std::make_shared<RecordSystem>(),
        std::make_shared<PlaySystem>(),
        std::make_shared<TilemapUpdateSystem>(parts.named_tilemaps),
        std::make_shared<SoundSystem>(parts.audio, parts.clock),
        std::make_shared<ParticlesUpdateSystem>(parts.particles),
        std::make_shared<IntervalSpawnSystem>(),
        std::make_shared<RemoveSystem>(),
        std::make_shared<HealthBarSystem>(),
        std::make_shared<DamageSystem>(),
        std::make_shared<HealthSystem>(),
        parts.tilemapRenderSystem,
        std::make_shared<SpriteRenderSystem>(parts.sprites),
        std::make_shared<ArrowRenderSystem>(),
        std::make_shared<HealthRenderSystem>(),
        std::make_shared<RenderRenderSystem>(),
    };
    // Built after all the others.
    systems.push_back(std::make_shared<ParticlesRenderSystem>(parts.particles));
    // The tile-map renderer is held by both the returned list and the caller's parts.
    return systems;
}

} // namespace ecs::systems
