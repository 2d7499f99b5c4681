#pragma once

// Gate: a barrier on 2 x 2 tiles that a dashing ram breaks open. The map's
// tile layers hold its picture ("props_under") and its solid cells
// ("collision"); the entity carries its health. A dash that runs into it
// deals the more damage the longer the dash has run, and stops the ram. When
// its health is gone the gate opens: its cells become passable and show the
// open gate, and it drops five coins.

#include "src/ecs/Entity.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace entities {

class Gate : public ecs::Entity {
public:
    // On the cells whose top-left one is (tx, ty); without a health, 100.
    Gate(std::int32_t tx, std::int32_t ty, std::optional<double> health = std::nullopt);

    std::string_view className() const override { return "entities.Gate"; }

    // The hit callback: only a Dash on `other` does anything.
    void onHit(ecs::Entity& other, double ox, double oy);
    // Asks for the open-gate cells and for the gate's removal. Cells that do
    // not lie in a layer are left out of it by the tile-map update.
    void open();

    const std::int32_t tx;
    const std::int32_t ty;

private:
    void onDeath();
};

} // namespace entities
