/*
 * Formats a Pos as text, each coordinate with up to 15 significant digits.
 */
#include "src/ecs/components/Pos.h"

#include <cstdio>

namespace ecs::components {

std::string Pos::toString() const {
    char text[96];
    std::snprintf(text, sizeof text, "x: %.15g, y: %.15g", x, y);
    return text;
}

} // namespace ecs::components
