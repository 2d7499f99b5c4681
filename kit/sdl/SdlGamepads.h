#pragma once

// SdlGamepads: game pads through SDL's game-controller API and its mapping
// database, hot-plugged: each opened controller becomes a kit game-input
// device, its buttons and axes its controls. Pads connected before start-up
// arrive as SDL's first device-added events.

#include "kit/GameInputHub.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace kit::sdl {

class SdlGamepads {
public:
    explicit SdlGamepads(GameInputHub& hub);
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    ~SdlGamepads();

    // Takes a controller event; false for any other event.
    bool handle(const SDL_Event& event);

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID instance;
        std::shared_ptr<GameInputDevice> device;
    };

    Pad* find(SDL_JoystickID instance);
    void open(int deviceIndex);
    void close(SDL_JoystickID instance);

    GameInputHub& hub_;
    bool subsystem_ = false;
    std::vector<Pad> pads_;
};

} // namespace kit::sdl
