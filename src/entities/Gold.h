#pragma once

// Gold: a coin dropped by a knight or a gate. It slides a short random way out
// from where it was dropped, then flies to the level's collector and, on
// arrival, plays "coin" and hands the collector its amount.

#include "src/ecs/Entity.h"

#include <cstdint>
#include <string_view>

namespace entities {

class Gold : public ecs::Entity {
public:
    // Starts at the centre of the source's hit box (measured from its Pos, not
    // from the box's shift), at its Pos without a box, at (0, 0) without a source.
    Gold(std::int32_t amount, const ecs::Entity* source);

    std::string_view className() const override { return "entities.Gold"; }
};

} // namespace entities
