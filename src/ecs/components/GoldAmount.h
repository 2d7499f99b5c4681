#pragma once

// GoldAmount: a grant of gold to the unit that receives it.

#include "src/ecs/Component.h"

#include <cstdint>

namespace ecs::components {

class GoldAmount : public ComponentOf<GoldAmount, "ecs.components.GoldAmount"> {
public:
    explicit GoldAmount(std::int32_t amount) : amount(amount) {}

    std::int32_t amount;
};

} // namespace ecs::components
