/*
 * Builds each device's controls, gates their "change" events, and reads the backend's device list
 * for the static GameInput calls. A device holds 27 controls, six axes then 21 buttons. setEnabled
 * and detach set every control's reporting flag from the device's enabled and connected states.
 * report always stores the value but dispatches only while that flag is set.
 */
#include "kit/GameInput.h"

#include "kit/Backend.h"

namespace kit {

GameInputControl::GameInputControl(std::string id, double minValue, double maxValue)
    : id_(std::move(id)), minValue_(minValue), maxValue_(maxValue) {}

void GameInputControl::report(double value) {
    // Stored even while silent, so value() shows the latest report.
    value_ = value;
    if (reporting_) {
        dispatchEvent(Event(Event::CHANGE));
    }
}

GameInputDevice::GameInputDevice(std::string id, std::string name)
    : id_(std::move(id)), name_(std::move(name)) {
    for (int i = 0; i < NUM_AXES; ++i) {
        // Triggers rest at 0 and go to 1; sticks go both ways.
        const double minValue = i >= 4 ? 0.0 : -1.0;
        controls_.push_back(
            std::make_shared<GameInputControl>("AXIS_" + std::to_string(i), minValue, 1.0));
    }
    for (int i = 0; i < NUM_BUTTONS; ++i) {
        controls_.push_back(
            std::make_shared<GameInputControl>("BUTTON_" + std::to_string(i), 0.0, 1.0));
    }
}

std::shared_ptr<GameInputControl> GameInputDevice::getControlAt(int index) const {
    if (index < 0 || index >= numControls()) {
        return nullptr;
    }
    return controls_[static_cast<std::size_t>(index)];
}

void GameInputDevice::setEnabled(bool enabled) {
    enabled_ = enabled;
    for (const auto& control : controls_) {
        // Both must hold: after detach, setEnabled(true) leaves the controls silent.
        control->reporting_ = enabled_ && connected_;
    }
}

void GameInputDevice::detach() {
    connected_ = false;
    // Re-applies the current enabled value, so every reporting flag drops to false along with
    // connected.
    setEnabled(enabled_);
}

GameInputControl* GameInputDevice::button(int number) const {
    if (number < 0 || number >= NUM_BUTTONS) {
        return nullptr;
    }
    // Buttons follow the six axes: button 2 is controls_[8].
    return controls_[static_cast<std::size_t>(NUM_AXES + number)].get();
}

GameInputControl* GameInputDevice::axis(int number) const {
    if (number < 0 || number >= NUM_AXES) {
        return nullptr;
    }
    return controls_[static_cast<std::size_t>(number)].get();
}

std::shared_ptr<GameInput> GameInput::create() {
    return Backend::current().gameInput().createGameInput();
}

int GameInput::numDevices() {
    return static_cast<int>(Backend::current().gameInput().devices().size());
}

std::shared_ptr<GameInputDevice> GameInput::getDeviceAt(int index) {
    const auto& devices = Backend::current().gameInput().devices();
    if (index < 0 || index >= static_cast<int>(devices.size())) {
        return nullptr;
    }
    return devices[static_cast<std::size_t>(index)];
}

} // namespace kit
