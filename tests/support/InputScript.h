#pragma once

// InputScript: a person's input as data, for tests that drive the whole
// program. One step per line:
//
//     FRAME key NAME down|up        a key, named as the key-name table names it
//     FRAME pad BUTTON_n down|up    a button of the headless game pad
//
// FRAME counts the backend's frames from 0; a step of frame n reaches the
// stage just before frame n runs, as input arriving between two frames does.
// Frames never go back; steps of one frame keep their order. Blank lines and
// everything after a '#' are ignored. A line that does not read raises
// InputScriptError naming the line.
//
// InputPlayer replays a script through the backend's own input path:
// HeadlessBackend::keyDown/keyUp, and setControl with 1 or 0 on a pad it adds
// when the script uses one.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class GameInputDevice;
}
namespace kit::headless {
class HeadlessBackend;
}

namespace test {

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputStep {
    enum class Device { KEY, PAD };

    int frame = 0;
    Device device = Device::KEY;
    // A key's code (Device::KEY).
    int keyCode = 0;
    // A pad's control id, "BUTTON_n" (Device::PAD).
    std::string control;
    bool down = true;

    bool operator==(const InputStep&) const = default;
};

class InputScript {
public:
    InputScript() = default;
    explicit InputScript(std::vector<InputStep> steps);

    static InputScript parse(std::string_view text);

    const std::vector<InputStep>& steps() const { return steps_; }
    bool usesPad() const;
    // The frame of the last step, -1 without steps.
    int lastFrame() const { return steps_.empty() ? -1 : steps_.back().frame; }

private:
    std::vector<InputStep> steps_;
};

class InputPlayer {
public:
    // Adds the pad (announced at the next frame) when the script uses one.
    InputPlayer(kit::headless::HeadlessBackend& backend, InputScript script);
    ~InputPlayer();

    // Delivers every step due before the backend's next frame.
    void deliver();
    // One step at once, whatever its frame (for generated input).
    void apply(const InputStep& step);
    // Runs count frames, each after its steps; afterFrame (when given) sees the
    // backend after each frame.
    void runFrames(int count, const std::function<void()>& afterFrame = {});

    bool finished() const { return next_ >= script_.steps().size(); }
    const std::shared_ptr<kit::GameInputDevice>& pad() const { return pad_; }

private:
    kit::headless::HeadlessBackend& backend_;
    InputScript script_;
    std::size_t next_ = 0;
    std::shared_ptr<kit::GameInputDevice> pad_;
};

} // namespace test
