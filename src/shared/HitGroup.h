#pragma once

// HitGroup: the groups a hit box belongs to and aims at. A box acts on another
// only when the other's group is in its list and differs from its own.

#include <cstdint>

enum class HitGroup : std::uint8_t {
    PLAYER,
    PLAYER_PROJECTILE,
    ENEMY,
    ENEMY_PROJECTILE,
};
