/*
 * Reads the text form of an input script into steps ordered by frame and replays them through a
 * headless backend. Each line's frame, device, control and action is checked, and a failure names
 * its 1-based line. InputPlayer keeps an index of the next undelivered step. runFrames delivers
 * before running each single frame, so a step reaches the stage just before its frame.
 */
#include "tests/support/InputScript.h"

#include "morv/input/Key.h"

#include "kit/GameInput.h"
#include "kit/headless/HeadlessBackend.h"

#include <charconv>
#include <limits>
#include <optional>

namespace test {

namespace {

// Codes the platform delivers as keys: below 8 are the mouse buttons' names,
// from 256 on the sided modifiers, which never arrive.
constexpr int FIRST_KEY = 8;
// Key codes outside 8..255 are refused even if the key-name table lists them.
constexpr int LAST_KEY = 255;

const char* const FORM = "expected \"FRAME key NAME down|up\" or \"FRAME pad BUTTON_n down|up\"";

[[noreturn]] void fail(int line, const std::string& message) {
    throw InputScriptError("input script line " + std::to_string(line) + ": " + message);
}

// Splits on spaces, tabs and carriage returns, so text with CRLF line ends reads the same as text
// with LF.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word has no separator after it, and find_first_of returns npos; min clamps that
        // to the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        out.push_back(line.substr(start, end - start));
        at = end;
    }
    return out;
}

// A whole number in [0, max] written with digits only, or nothing.
std::optional<int> number(std::string_view text, int max) {
    // The digits-only check rejects signs, spaces and empty text before from_chars sees them.
    // from_chars itself reports values beyond int as out of range, so "99999999999" gives nothing.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

int keyCode(int line, std::string_view name) {
    // A linear search of the name table; the first entry with the name wins.
    for (const auto& [code, known] : morv::input::Key::KeyNames) {
        if (known == name) {
            if (code < FIRST_KEY || code > LAST_KEY) {
                fail(line, "\"" + std::string(name) + "\" is no key the keyboard delivers");
            }
            return code;
        }
    }
    // fail is [[noreturn]], so no return is needed after it.
    fail(line, "unknown key \"" + std::string(name) + "\" (keys are named as ENTER, SPACE, W, UP)");
}

std::string control(int line, std::string_view id) {
    constexpr std::string_view prefix = "BUTTON_";
    // Needs the prefix followed by digits from 0 to NUM_BUTTONS-1. A bare "BUTTON_" leaves empty
    // digits and fails. The id is returned unchanged.
    if (id.substr(0, prefix.size()) == prefix) {
        if (number(id.substr(prefix.size()), kit::GameInputDevice::NUM_BUTTONS - 1)) {
            return std::string(id);
        }
    }
    fail(line, "unknown pad control \"" + std::string(id) + "\" (BUTTON_0 to BUTTON_" +
                   std::to_string(kit::GameInputDevice::NUM_BUTTONS - 1) + ")");
}

} // namespace

// Checks the order of steps built directly, without parse; equal frames are allowed. The message
// numbers steps from 1.
InputScript::InputScript(std::vector<InputStep> steps) : steps_(std::move(steps)) {
    for (std::size_t i = 1; i < steps_.size(); ++i) {
        if (steps_[i].frame < steps_[i - 1].frame) {
            throw InputScriptError("input script: step " + std::to_string(i + 1) +
                                   " goes back to frame " + std::to_string(steps_[i].frame));
        }
    }
}

InputScript InputScript::parse(std::string_view text) {
    std::vector<InputStep> steps;
    int line = 0;
    std::size_t at = 0;
    // Uses <= so a last line without '\n' is still read. For "0 key A down" (12 characters), find
    // gives npos, end becomes 12 and at becomes 13, so the loop ends after one line.
    while (at <= text.size()) {
        ++line;
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view content = text.substr(at, end - at);
        at = end + 1;
        // With no '#', find returns npos and substr keeps the whole line.
        content = content.substr(0, content.find('#'));
        const std::vector<std::string_view> w = words(content);
        if (w.empty()) {
            continue;
        }
        if (w.size() != 4) {
            fail(line, FORM);
        }
        InputStep step;
        const std::optional<int> frame = number(w[0], std::numeric_limits<int>::max());
        if (!frame) {
            fail(line, "the frame \"" + std::string(w[0]) + "\" is not a whole number from 0 to " +
                           std::to_string(std::numeric_limits<int>::max()));
        }
        step.frame = *frame;
        // The order is checked here too, so the error can name the offending line; the
        // constructor's own check then always passes.
        if (!steps.empty() && step.frame < steps.back().frame) {
            fail(line, "frame " + std::to_string(step.frame) + " comes after frame " +
                           std::to_string(steps.back().frame));
        }
        if (w[1] == "key") {
            step.device = InputStep::Device::KEY;
            step.keyCode = keyCode(line, w[2]);
        } else if (w[1] == "pad") {
            step.device = InputStep::Device::PAD;
            step.control = control(line, w[2]);
        } else {
            fail(line, "unknown device \"" + std::string(w[1]) + "\" (key or pad)");
        }
        if (w[3] == "down" || w[3] == "up") {
            step.down = w[3] == "down";
        } else {
            fail(line, "unknown action \"" + std::string(w[3]) + "\" (down or up)");
        }
        steps.push_back(std::move(step));
    }
    return InputScript(std::move(steps));
}

bool InputScript::usesPad() const {
    for (const InputStep& step : steps_) {
        if (step.device == InputStep::Device::PAD) {
            return true;
        }
    }
    return false;
}

InputPlayer::InputPlayer(kit::headless::HeadlessBackend& backend, InputScript script)
    : backend_(backend), script_(std::move(script)) {
    // The pad is added at construction, before any frame, so it is announced at the first frame
    // the player runs.
    if (script_.usesPad()) {
        pad_ = backend_.addPad();
    }
}

InputPlayer::~InputPlayer() = default;

void InputPlayer::deliver() {
    const std::vector<InputStep>& steps = script_.steps();
    // With framesRun() at 3, this applies the steps of frame 3 and any older undelivered ones,
    // then frame 3 runs; steps for later frames wait.
    while (next_ < steps.size() && steps[next_].frame <= backend_.framesRun()) {
        apply(steps[next_++]);
    }
}

void InputPlayer::apply(const InputStep& step) {
    if (step.device == InputStep::Device::KEY) {
        if (step.down) {
            backend_.keyDown(step.keyCode);
        } else {
            backend_.keyUp(step.keyCode);
        }
        return;
    }
    // apply can be given pad steps even when the script has none, so the pad is created on first
    // use.
    if (!pad_) {
        pad_ = backend_.addPad();
    }
    backend_.setControl(*pad_, step.control, step.down ? 1.0 : 0.0);
}

void InputPlayer::runFrames(int count, const std::function<void()>& afterFrame) {
    for (int i = 0; i < count; ++i) {
        deliver();
        // One frame at a time, so each deliver sees the count updated by the previous frame.
        backend_.runFrames(1);
        if (afterFrame) {
            afterFrame();
        }
    }
}

} // namespace test
