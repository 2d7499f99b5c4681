/*
 * For each entity with a TilemapUpdate, walks its commands grouped by layer name and places each
 * listed tile into the named tile map. These maps are shared, so the written cells take effect
 * wherever the same map is used. Unknown layers and out-of-range cells are traced and skipped, and
 * the other commands still run.
 */
#include "src/ecs/systems/TilemapUpdateSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/TilemapUpdate.h"

#include "morv/Tilemap.h"
#include "morv/Trace.h"

#include <string>
#include <utility>

namespace ecs::systems {

using components::TilemapUpdate;

namespace {

// Given to each trace call, together with the line.
constexpr const char* SOURCE = "src/ecs/systems/TilemapUpdateSystem";

} // namespace

TilemapUpdateSystem::TilemapUpdateSystem(Tilemaps tilemaps)
    : UpdateSystem(classes<TilemapUpdate>()), tilemaps(std::move(tilemaps)) {}

void TilemapUpdateSystem::updateEntity(Entity& e, double) {
    const std::shared_ptr<TilemapUpdate> update = e.get<TilemapUpdate>();
    if (!update || !update->cmds) {
        return;
    }
    // Held locally, so the command list stays alive for the whole walk.
    const std::shared_ptr<TilemapUpdate::Commands> cmds = update->cmds;
    for (const auto& [layer, commands] : *cmds) {
        const auto found = tilemaps.find(layer);
        if (found == tilemaps.end() || !found->second) {
            // An unknown layer with no commands is skipped without a trace.
            if (!commands.empty()) {
                morv::trace(SOURCE, __LINE__,
                            layer + ": no tile layer of that name, " +
                                std::to_string(commands.size()) + " cells not written");
            }
            continue;
        }
        morv::Tilemap& map = *found->second;
        for (const TilemapUpdate::Command& c : commands) {
            // On a 20 x 15 layer "walls", cell (25, 3) traces "walls: cell (col: 25, line: 3)
            // outside the layer (20 x 15), not written" and goes on to the next command.
            if (!map.inBounds(c.tx, c.ty)) {
                morv::trace(SOURCE, __LINE__,
                            layer + ": cell (col: " + std::to_string(c.tx) +
                                ", line: " + std::to_string(c.ty) + ") outside the layer (" +
                                std::to_string(map.hTiles()) + " x " +
                                std::to_string(map.vTiles()) + "), not written");
                continue;
            }
            map.place(c.tx, c.ty, c.tile);
        }
    }
}

} // namespace ecs::systems
