#pragma once

// LevelSystems: the thirty systems of a level in the order of every step,
// built from what the level hands them: twenty-four update systems (input,
// targeting, clocks, movement, hits, collisions, recording and replay, tile
// changes, sound, particles, spawns, removal, health) and six render systems
// (the tile layers with the ground units, overlay sprites, arrows, health
// bars, drawing functions, particles). The level registers them with one
// addSystems call.

#include "src/ecs/System.h"
#include "src/ecs/systems/TilemapUpdateSystem.h"

#include "src/shared/ParticlesData.h"

#include "morv/Rom.h"

#include <memory>
#include <vector>

class StepClock;

namespace morv {
class Tilemap;
namespace audio {
class AudioMixer;
}
namespace input {
class Controller;
}
} // namespace morv

namespace ecs {
class Entity;
}

namespace ecs::systems {

class TilemapRenderSystem;

class LevelSystems {
public:
    static constexpr int UPDATE_SYSTEMS = 24;
    static constexpr int RENDER_SYSTEMS = 6;

    struct Parts {
        // The console's controller 0; observed.
        morv::input::Controller* controller = nullptr;
        // The player's unit, or without one the last replayed unit; may be null.
        std::shared_ptr<Entity> collector;
        // The layer named "collision"; null when the map has none.
        std::shared_ptr<morv::Tilemap> collision;
        // Every tile layer by name.
        TilemapUpdateSystem::Tilemaps named_tilemaps;
        // The level state's own mixer; observed.
        morv::audio::AudioMixer* audio = nullptr;
        // Shared by the two particle systems.
        std::shared_ptr<ParticlesData> particles;
        std::shared_ptr<const morv::SpriteMap> sprites;
        // Built with the map, before the other systems; the level keeps it.
        std::shared_ptr<TilemapRenderSystem> tilemapRenderSystem;
        // The level's steps, whose frames the sound system keeps apart;
        // observed, may be null.
        const StepClock* clock = nullptr;
    };

    // In step order. A missing tile-map render system raises an error.
    static std::vector<std::shared_ptr<System>> build(const Parts& parts);
};

} // namespace ecs::systems
