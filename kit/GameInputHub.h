#pragma once

// GameInputHub: the connected game-input devices and every GameInput object,
// owned by the backend. Backends add and remove devices; the hub queues the
// announcements to each GameInput object on the main queue, so they arrive one
// at a time between frames.

#include "kit/GameInput.h"
#include "kit/MainQueue.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

class GameInputHub {
public:
    explicit GameInputHub(MainQueue& queue) : queue_(queue) {}

    std::shared_ptr<GameInput> createGameInput();

    std::shared_ptr<GameInputDevice> addDevice(std::string id, std::string name);
    // A removed device stops reporting; its objects live on while anyone holds them.
    void removeDevice(const std::shared_ptr<GameInputDevice>& device);

    const std::vector<std::shared_ptr<GameInputDevice>>& devices() const { return devices_; }

private:
    void announce(const std::shared_ptr<GameInput>& input,
                  const std::shared_ptr<GameInputDevice>& device, const char* type);
    bool connected(const GameInputDevice& device) const;

    MainQueue& queue_;
    std::vector<std::shared_ptr<GameInput>> inputs_;
    std::vector<std::shared_ptr<GameInputDevice>> devices_;
};

} // namespace kit
