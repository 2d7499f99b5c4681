/*
 * Bridges SDL game-controller events to a GameInputHub. Each controller SDL reports as added is
 * opened, registered with the hub as a device and kept in pads_ under its joystick instance id.
 * Button and axis events are routed by that id to the matching device's controls, and a removal
 * unregisters and closes the pad. The constructor starts SDL's game-controller subsystem and
 * records whether it succeeded, so the destructor closes the remaining controllers and quits the
 * subsystem only if it had started it.
 */
#include "kit/sdl/SdlGamepads.h"

#include "kit/Trace.h"

#include <algorithm>
#include <string>

namespace kit::sdl {

SdlGamepads::SdlGamepads(GameInputHub& hub) : hub_(hub) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        traceHere(std::string("No game pads: ") + SDL_GetError());
        return;
    }
    subsystem_ = true;
}

SdlGamepads::~SdlGamepads() {
    for (const Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

SdlGamepads::Pad* SdlGamepads::find(SDL_JoystickID instance) {
    const auto it = std::find_if(pads_.begin(), pads_.end(),
                                 [&](const Pad& pad) { return pad.instance == instance; });
    return it != pads_.end() ? &*it : nullptr;
}

// Added events carry a device index, not an instance id; the instance id read from the opened
// joystick is what later button, axis and removal events name.
void SdlGamepads::open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        traceHere(std::string("Cannot open a game pad: ") + SDL_GetError());
        return;
    }
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    // A second added event for a pad that is already open closes the extra handle and keeps the
    // existing device.
    if (find(instance) != nullptr) {
        SDL_GameControllerClose(controller);
        return;
    }
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
    const char* name = SDL_GameControllerName(controller);
    // The key joins the 32-character GUID string with the instance id, so two identical pads get
    // distinct keys.
    auto device = hub_.addDevice(std::string(guid) + "/" + std::to_string(instance),
                                 name != nullptr ? name : "Game pad");
    pads_.push_back(Pad{controller, instance, std::move(device)});
}

void SdlGamepads::close(SDL_JoystickID instance) {
    const auto it = std::find_if(pads_.begin(), pads_.end(),
                                 [&](const Pad& pad) { return pad.instance == instance; });
    if (it == pads_.end()) {
        return;
    }
    hub_.removeDevice(it->device);
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
}

bool SdlGamepads::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* pad = find(event.cbutton.which)) {
            if (GameInputControl* button = pad->device->button(event.cbutton.button)) {
                button->report(event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0 : 0.0);
            }
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = find(event.caxis.which)) {
            if (GameInputControl* axis = pad->device->axis(event.caxis.axis)) {
                // SDL axis values run from -32768 to 32767; -32768 / 32767 is about -1.00003,
                // which the clamp brings back to -1.
                axis->report(std::clamp(event.caxis.value / 32767.0, -1.0, 1.0));
            }
        }
        return true;
    default:
        // False lets the caller pass the event on to other handlers.
        return false;
    }
}

} // namespace kit::sdl
