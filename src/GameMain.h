#pragma once

// GameMain: the screen on which one attempt at one level is played. It owns
// the level's engine, tile layers, particle store and timeline; it shares the
// play-through (`data`) with every level of the play-through and the recorded
// attempts (`prev_recorded`, and the units in it) with every later level on the
// same map. Always built through std::make_shared: its listeners and delayed
// hand-overs reach it weakly, so a level that nothing refers to is freed.

#include "morv/State.h"
#include "morv/Timeline.h"
#include "src/shared/StepClock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameData;
class ParticlesData;

namespace morv {
class FrameBuffer;
class Tilemap;
} // namespace morv

namespace ecs {
class Engine;
class Entity;
namespace systems {
class TilemapRenderSystem;
}
} // namespace ecs

namespace entities::units {
class UnitEntity;
}

class GameMain : public morv::State, public std::enable_shared_from_this<GameMain> {
public:
    using Attempts = std::vector<std::shared_ptr<ecs::Entity>>;

    // The sprites the level draws besides its entities': the money display's
    // background and the marker over the player.
    static constexpr const char* MONEY_BG = "sp_money_bg";
    static constexpr const char* SHOW_PLAYER_SPRITE = "sp_current";

    // Reads the map `map_name` + ".tmj" of the console's cartridge and builds the
    // level; raises the map reader's error for a map it cannot use. A null
    // `prev_recorded` stands for a new, empty list.
    GameMain(morv::MORV& console, std::string map_name, std::shared_ptr<GameData> data,
             std::shared_ptr<entities::units::UnitEntity> player = nullptr,
             std::shared_ptr<Attempts> prev_recorded = nullptr);
    ~GameMain() override;

    // Plays the frame's time in whole steps of 1/60 s (its timeline, then its
    // engine, each step), keeping what is left for later frames; then moves
    // the camera.
    void update(double dt) override;
    void render(morv::FrameBuffer& frameBuffer) override;

    // Readies an earlier attempt's unit to replay in a new level: its replay
    // rewound to the first frame, and without what would let it be steered,
    // hurt or killed, collide with walls, be recorded again or keep a dash or
    // a gun running from where its last replay stopped.
    static void rewind_ghost(ecs::Entity& unit);

    // Ends the level (the exit zones' callback).
    void level_end();
    // Turns the player's recording into a replay and appends the player to
    // prev_recorded.
    void rec_player();

    std::shared_ptr<Attempts> prev_recorded;
    std::shared_ptr<entities::units::UnitEntity> player;
    std::vector<std::shared_ptr<morv::Tilemap>> tilemaps;
    std::map<std::string, std::shared_ptr<morv::Tilemap>> named_tilemaps;
    std::unique_ptr<ecs::Engine> ecs_engine;
    std::shared_ptr<ecs::systems::TilemapRenderSystem> tilemapRenderSystem;
    std::shared_ptr<ecs::Entity> follow;
    // The following map; the empty string stands for the last map.
    std::optional<std::string> next;
    std::string map_name;
    std::shared_ptr<GameData> data;
    bool show_dead = false;
    morv::Timeline timeline;

private:
    // The player's death: records the attempt, blows the unit up, shows the
    // banner and hands over to the shop after HAND_OVER_TIME.
    void onPlayerDeath();
    void onPlayerGold(std::int32_t amount);
    void moveCamera();

    // What the listeners on shared entities and the delayed hand-over hold:
    // they reach the level through it only while the level exists.
    std::shared_ptr<GameMain*> self_;
    std::shared_ptr<ecs::Entity> show_player_;
    std::shared_ptr<ParticlesData> particles_;
    // The level's steps; its sound system reads it during updates only.
    StepClock clock_;
    // The attempt ended at the exit: a death in the same step is not one.
    bool ended_ = false;
    // rec_player has recorded this attempt.
    bool recorded_ = false;
};
