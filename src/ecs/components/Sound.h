#pragma once

// Sound: a one-shot request to play a cartridge sound, consumed by the sound
// system in its next pass.

#include "src/ecs/Component.h"

#include <string>
#include <utility>

namespace ecs::components {

class Sound : public ComponentOf<Sound, "ecs.components.Sound"> {
public:
    explicit Sound(std::string soundName) : soundName(std::move(soundName)) {}

    std::string soundName;
};

} // namespace ecs::components
