#pragma once

// MORV: the console. One object, built once at start-up by boot(), that owns
// its devices (keyboard, mouse, four controllers, CRT, mixer, storage, sound
// buffer cache), shares its configuration record and ROM, and holds the
// current state. The BIOS drives it once per display frame: update(dt), then
// render(). States are switched with setState and returned to with popState;
// the input devices' events go to the current state's handlers.
//
// Re-entrancy: states, hooks and handlers call setState from inside update,
// render and input handling. Every call into a state holds a strong reference
// to that state for its whole duration, so a state replaced from within its
// own code finishes the call safely.

#include "morv/AnyObject.h"
#include "morv/ClassName.h"
#include "morv/Fn.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morv {

class CRT;
class Font;
class FrameBuffer;
class Rom;
class State;
struct ConsoleConfig;

namespace audio {
class AudioBufferCache;
class AudioMixer;
} // namespace audio
namespace bios {
class BIOS;
}
namespace chips {
class Chip;
}
namespace input {
class Controller;
class Keyboard;
class Mouse;
struct ControllerEvent;
} // namespace input
namespace storage {
class Storage;
}

class MORV {
public:
    using RenderHook = Fn<void(MORV&, FrameBuffer&)>;
    // Receives the untyped result handed to popState.
    using ResultCallback = Fn<void(const std::any&)>;

    struct RenderHooks {
        std::vector<RenderHook> before;
        std::vector<RenderHook> after;
    };

    static inline std::string VERSION = "0.1.1";

    static constexpr const char* BAD_RESOLUTION =
        "Resolution must have exactly two elements for width and height";
    static constexpr const char* NON_POSITIVE_RESOLUTION =
        "Resolution must have a positive width and height";
    static constexpr const char* NO_CONFIG = "Console configuration is missing";
    static constexpr const char* NO_ROM = "Console configuration has no rom";
    static constexpr const char* NO_BIOS = "Console has no BIOS";
    static constexpr const char* NULL_CHIP = "Cannot install a null chip";

    // Constructs the console through bios.ready, calls onBoot with it, then
    // bios.startup(). The caller owns the console.
    static std::unique_ptr<MORV> boot(std::shared_ptr<bios::BIOS> bios,
                                      std::shared_ptr<ConsoleConfig> config,
                                      Fn<void(MORV&)> onBoot = nullptr);

    // Creates and wires every device in a fixed order and ends with reset().
    MORV(std::shared_ptr<bios::BIOS> bios, std::shared_ptr<ConsoleConfig> config);
    ~MORV();
    MORV(const MORV&) = delete;
    MORV& operator=(const MORV&) = delete;

    // `value` itself when it is a State, else a new PseudoState wrapping it
    // (null included).
    std::shared_ptr<State> ensureState(const AnyObject& value);
    // Null outside 0 .. ctrlNum() - 1.
    input::Controller* ctrl(int32_t index = 0) const {
        return index >= 0 && index < ctrlNum() ? controllers[static_cast<size_t>(index)].get()
                                               : nullptr;
    }
    void controllerEvent(const input::ControllerEvent& event);

    // Chips' reset, then the splash when the ROM has a "splash" sprite, else
    // the configuration's main.
    void reset();
    void install(const std::vector<std::shared_ptr<chips::Chip>>& chipList);
    std::shared_ptr<chips::Chip> getChip(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> chip() const {
        return std::dynamic_pointer_cast<T>(getChip(className<T>()));
    }
    // False when no name is given.
    bool hasChip(const std::optional<std::string>& name = std::nullopt) const;
    template <class T>
    bool hasChip() const {
        return hasChip(className<T>());
    }
    void poweroff();

    // The outgoing state gets leave and a paused mixer and stays on the
    // history only when replace is false; the incoming one gets enter and a
    // resumed mixer. resultCallback is what popState calls when it leaves the
    // incoming state. Returns the new current state.
    std::shared_ptr<State> setState(std::shared_ptr<State> state, bool replace = true,
                                    ResultCallback resultCallback = nullptr);
    // Leaves the current state as setState does and returns to the state on
    // top of the history, then calls the left state's result callback with
    // `result`. Nothing happens with an empty history.
    void popState(const std::any& result = {});
    void update(double dt);
    // Before-hooks, the current state's render, after-hooks and the CRT scan
    // of the frame buffer of the state current at the start; then, with or
    // without a state, lastFrameTime from bios->getTimer().
    void render();

    int32_t ctrlNum() const { return static_cast<int32_t>(controllers.size()); }
    int32_t width() const { return _width; }
    int32_t height() const { return _height; }
    const std::shared_ptr<State>& state() const { return _state; }
    const std::vector<std::shared_ptr<State>>& stateHistory() const { return _stateHistory; }
    // One entry per history entry: the callback of the state that was left
    // for it, called when popState returns to it.
    const std::vector<ResultCallback>& stateResultCb() const { return _stateResultCb; }

    std::unique_ptr<audio::AudioMixer> audio;
    std::shared_ptr<ConsoleConfig> config;
    std::unique_ptr<input::Keyboard> keyboard;
    std::unique_ptr<input::Mouse> mouse;
    std::shared_ptr<bios::BIOS> bios;
    std::unique_ptr<CRT> crt;
    std::unique_ptr<storage::Storage> storage;
    RenderHooks renderHooks;
    double lastFrameTime = 0;
    std::shared_ptr<Rom> rom;
    std::shared_ptr<Font> defaultFont;
    std::unique_ptr<audio::AudioBufferCache> audioBufferCache;
    std::vector<std::unique_ptr<input::Controller>> controllers;
    std::map<std::string, std::shared_ptr<chips::Chip>> chips;
    std::optional<double> prevFrameTime;

private:
    std::vector<std::shared_ptr<State>> _stateHistory;
    std::shared_ptr<State> _state;
    std::vector<ResultCallback> _stateResultCb;
    ResultCallback _stateCb; // the current state's
    int32_t _width = 0;
    int32_t _height = 0;
};

} // namespace morv
