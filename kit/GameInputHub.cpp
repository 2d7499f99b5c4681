/*
 * Tracks connected devices and every GameInput made, and turns each device-added or device-removed
 * announcement into a main-queue task instead of dispatching at once. A new GameInput hears of
 * every device already listed; a new device is announced to every GameInput.
 */
#include "kit/GameInputHub.h"

#include <algorithm>

namespace kit {

std::shared_ptr<GameInput> GameInputHub::createGameInput() {
    auto input = std::make_shared<GameInput>();
    inputs_.push_back(input);
    for (const auto& device : devices_) {
        announce(input, device, GameInputEvent::DEVICE_ADDED);
    }
    return input;
}

std::shared_ptr<GameInputDevice> GameInputHub::addDevice(std::string id, std::string name) {
    auto device = std::make_shared<GameInputDevice>(std::move(id), std::move(name));
    devices_.push_back(device);
    for (const auto& input : inputs_) {
        announce(input, device, GameInputEvent::DEVICE_ADDED);
    }
    return device;
}

void GameInputHub::removeDevice(const std::shared_ptr<GameInputDevice>& device) {
    // A device not in the list, including one already removed, is ignored and nothing is
    // announced.
    const auto it = std::find(devices_.begin(), devices_.end(), device);
    if (it == devices_.end()) {
        return;
    }
    devices_.erase(it);
    // Its controls stop dispatching at once, before the queued removal reaches any listener.
    device->detach();
    for (const auto& input : inputs_) {
        announce(input, device, GameInputEvent::DEVICE_REMOVED);
    }
}

bool GameInputHub::connected(const GameInputDevice& device) const {
    return std::any_of(devices_.begin(), devices_.end(),
                       [&](const auto& d) { return d.get() == &device; });
}

void GameInputHub::announce(const std::shared_ptr<GameInput>& input,
                            const std::shared_ptr<GameInputDevice>& device, const char* type) {
    const bool added = std::string_view(type) == GameInputEvent::DEVICE_ADDED;
    // The task holds shared pointers, so input and device live until it runs.
    queue_.post([this, input, device, type, added] {
        // A device removed before its announcement is not announced as added.
        if (added && !connected(*device)) {
            return;
        }
        input->dispatchEvent(GameInputEvent(type, device));
    });
}

} // namespace kit
