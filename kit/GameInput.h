#pragma once

// Game input: GameInput objects announce devices with "deviceAdded" (devices
// connected before the object was made included) and "deviceRemoved"; each
// device has controls "AXIS_n" (sticks from -1 to 1, triggers from 0 to 1)
// and "BUTTON_n" (1 while held, else 0), numbered as SDL's game controller
// numbers them: buttons A 0, B 1, X 2, Y 3, back 4, guide 5, start 6, left
// stick 7, right stick 8, left shoulder 9, right shoulder 10, d-pad up 11,
// down 12, left 13, right 14; axes left x 0, left y 1, right x 2, right y 3,
// left trigger 4, right trigger 5. A control dispatches "change" for every
// report while its device is enabled.
//
// The kit keeps every GameInput object, device and control alive; a listener
// on a control may capture the control by raw pointer.

#include "kit/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

class GameInputDevice;

class GameInputControl : public EventDispatcher {
public:
    GameInputControl(std::string id, double minValue, double maxValue);

    const std::string& id() const { return id_; }
    double value() const { return value_; }
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }

    // For backends: a report of the control's value, announced with "change"
    // while enabled is set (by the device).
    void report(double value);

private:
    friend class GameInputDevice;

    std::string id_;
    double minValue_;
    double maxValue_;
    double value_ = 0;
    bool reporting_ = false;
};

class GameInputDevice : public EventDispatcher {
public:
    static constexpr int NUM_AXES = 6;
    static constexpr int NUM_BUTTONS = 21;

    // Axes AXIS_0 .. AXIS_{NUM_AXES-1} come first, then the buttons.
    GameInputDevice(std::string id, std::string name);

    const std::string& id() const { return id_; }
    const std::string& name() const { return name_; }
    int numControls() const { return static_cast<int>(controls_.size()); }
    // Null when the index is out of range.
    std::shared_ptr<GameInputControl> getControlAt(int index) const;

    // Controls report changes only while the device is enabled.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // For backends. Null when out of range.
    GameInputControl* button(int number) const;
    GameInputControl* axis(int number) const;

private:
    friend class GameInputHub;

    // Disconnected: the controls report no more, whatever enabled says.
    void detach();

    std::string id_;
    std::string name_;
    bool enabled_ = false;
    bool connected_ = true;
    std::vector<std::shared_ptr<GameInputControl>> controls_;
};

class GameInput : public EventDispatcher {
public:
    // A new GameInput object, kept by the kit for the life of the backend. The
    // devices already connected are announced from the next turn of the loop,
    // so listeners added right after create hear of them.
    static std::shared_ptr<GameInput> create();

    static int numDevices();
    static std::shared_ptr<GameInputDevice> getDeviceAt(int index);
};

} // namespace kit
