#pragma once

// GameData: one play-through: the gold collected and not yet spent, and the
// units whose description the shop shows. The menu makes one per new game;
// every level and shop of that play-through shares it. Nothing is saved.

#include <cstdint>
#include <string>
#include <vector>

class GameData {
public:
    std::int32_t money = 0;
    std::vector<std::string> known_units{"ram"};
};
