/*
 * Boots and runs the console. The constructor checks the configuration, wires input to the current
 * state, creates the BIOS devices, installs chips and resets. States form a stack: setState may
 * push the outgoing state with its result callback, and popState restores it and passes a result
 * to the callback of the state it leaves. Input, update and render reach whichever state is
 * current at that moment, held for the call.
 */
#include "morv/MORV.h"

#include "morv/CRT.h"
#include "morv/ConsoleConfig.h"
#include "morv/Error.h"
#include "morv/PseudoState.h"
#include "morv/Rom.h"
#include "morv/State.h"
#include "morv/audio/AudioBufferCache.h"
#include "morv/audio/AudioMixer.h"
#include "morv/bios/BIOS.h"
#include "morv/chips/Chip.h"
#include "morv/extra/Splash.h"
#include "morv/input/Controller.h"
#include "morv/input/Keyboard.h"
#include "morv/input/Mouse.h"
#include "morv/storage/Storage.h"

namespace morv {

namespace {

// Passes a non-null pointer through and throws the given message otherwise.
template <class P>
P require(P created, const char* message) {
    if (!created) {
        throw Error(message);
    }
    return created;
}

} // namespace

// The console is built inside the BIOS ready callback, and onBoot runs before startup. The result
// is whatever console holds when ready returns.
std::unique_ptr<MORV> MORV::boot(std::shared_ptr<bios::BIOS> bios,
                                 std::shared_ptr<ConsoleConfig> config, Fn<void(MORV&)> onBoot) {
    if (!bios) {
        throw Error(NO_BIOS);
    }
    std::unique_ptr<MORV> console;
    bios::BIOS& machine = *bios;
    machine.ready([&] {
        console = std::make_unique<MORV>(bios, config);
        if (onBoot) {
            onBoot(*console);
        }
        machine.startup();
    });
    return console;
}

MORV::MORV(std::shared_ptr<bios::BIOS> theBios, std::shared_ptr<ConsoleConfig> theConfig) {
    // Four controllers, numbered 0 to 3.
    for (int32_t i = 0; i < 4; ++i) {
        controllers.push_back(std::make_unique<input::Controller>(i));
    }
    config = require(std::move(theConfig), NO_CONFIG);
    // A resolution needs exactly two entries, width then height.
    if (config->resolution.size() != 2) {
        throw Error(BAD_RESOLUTION);
    }
    // A side of 0 or less would make every state's frame buffer empty and the
    // mouse's wrap divide by 0: refuse it before any device exists.
    if (config->resolution[0] <= 0 || config->resolution[1] <= 0) {
        throw Error(NON_POSITIVE_RESOLUTION);
    }

    // Each forwarder looks the current state up anew and holds it for the
    // call: a handler may switch states.
    keyboard = std::make_unique<input::Keyboard>(*this);
    keyboard->listen([this](const input::KeyboardEvent& event) {
        if (std::shared_ptr<State> current = _state) {
            current->keyboardEvent(event);
        }
    });
    mouse = std::make_unique<input::Mouse>(*this);
    mouse->listen([this](const input::MouseEvent& event) {
        if (std::shared_ptr<State> current = _state) {
            current->mouseEvent(event);
        }
    });
    for (const std::unique_ptr<input::Controller>& controller : controllers) {
        controller->listen([this](const input::ControllerEvent& event) { controllerEvent(event); });
    }

    rom = require(config->rom, NO_ROM);
    _width = config->resolution[0];
    _height = config->resolution[1];

    bios = require(std::move(theBios), NO_BIOS);
    bios->connect(*this);
    audio = require(bios->createAudioMixer(), bios::BIOS::NO_AUDIO_MIXER);
    audioBufferCache = std::make_unique<audio::AudioBufferCache>(*this);
    // The mixer gets a plain pointer to the cache, which the console owns.
    audio->audioBufferCache = audioBufferCache.get();
    storage = require(bios->createStorage(), bios::BIOS::NO_STORAGE);
    storage->restore();
    crt = require(bios->createCRT(_width, _height), bios::BIOS::NO_CRT);
    // The ROM palette is formatted for the CRT's pixel format, which render's raster call then
    // uses.
    rom->palette.format(crt->pixelFormat);

    const FontMap& fonts = *rom->fonts;
    // The default font is "kernal" if it exists, else the first entry in the map's order, else
    // none.
    if (auto kernal = fonts.find("kernal"); kernal != fonts.end()) {
        defaultFont = kernal->second;
    } else if (!fonts.empty()) {
        defaultFont = fonts.begin()->second;
    }

    // Chips are installed before reset, so their reset runs on the first reset too.
    if (config->chips) {
        install(*config->chips);
    }
    reset();
}

MORV::~MORV() = default;

// A value that is not a State is wrapped in a PseudoState.
std::shared_ptr<State> MORV::ensureState(const AnyObject& value) {
    if (const std::shared_ptr<State>& state = value.asState()) {
        return state;
    }
    return std::make_shared<PseudoState>(*this, value);
}

void MORV::controllerEvent(const input::ControllerEvent& event) {
    if (std::shared_ptr<State> current = _state) {
        current->controllerEvent(event);
    }
}

void MORV::reset() {
    // A chip's reset may install chips: walk a copy.
    const std::map<std::string, std::shared_ptr<chips::Chip>> installed = chips;
    for (const auto& [name, chip] : installed) {
        chip->reset();
    }
    // With a "splash" sprite, the splash screen runs first. Its factory reads config and calls
    // main only when invoked, and returns null when there is no main.
    if (rom->sprites->count("splash") != 0) {
        setState(std::make_shared<extra::Splash>(*this, [this]() -> std::shared_ptr<State> {
            const std::shared_ptr<ConsoleConfig> cfg = config;
            if (!cfg->main) {
                return nullptr;
            }
            return ensureState(cfg->main(*this));
        }));
    } else if (const std::shared_ptr<ConsoleConfig> cfg = config; cfg->main) {
        setState(ensureState(cfg->main(*this)));
    }
}

void MORV::install(const std::vector<std::shared_ptr<chips::Chip>>& chipList) {
    for (const std::shared_ptr<chips::Chip>& chip : chipList) {
        if (!chip) {
            throw Error(NULL_CHIP);
        }
        // Chips are keyed by class name, so a later chip of the same class replaces the earlier
        // entry, though both were enabled. A null chip throws after the chips before it are
        // installed.
        chips[classNameOf(*chip)] = chip;
        chip->enable(*this);
    }
}

std::shared_ptr<chips::Chip> MORV::getChip(const std::string& name) const {
    auto it = chips.find(name);
    return it == chips.end() ? nullptr : it->second;
}

bool MORV::hasChip(const std::optional<std::string>& name) const {
    // An empty name is never installed.
    return name && chips.count(*name) != 0;
}

void MORV::poweroff() {
    bios->shutdown();
}

std::shared_ptr<State> MORV::setState(std::shared_ptr<State> state, bool replace,
                                      ResultCallback resultCallback) {
    // The outgoing state leaves and its audio pauses. Unless replacing, it is pushed with its
    // callback so popState can restore both.
    if (std::shared_ptr<State> outgoing = _state) {
        outgoing->leave();
        outgoing->audio->pause();
        if (!replace) {
            _stateHistory.push_back(outgoing);
            _stateResultCb.push_back(_stateCb);
        }
    }
    _state = state;
    // A null state keeps no callback.
    _stateCb = state ? std::move(resultCallback) : nullptr;
    if (state) {
        state->enter();
        state->audio->resume();
    }
    // After enter, which may itself switch states, this returns whatever state is current.
    return _state;
}

void MORV::popState(const std::any& result) {
    // With an empty history there is nothing to return to, and the current state stays.
    if (_stateHistory.empty()) {
        return;
    }
    // Left as setState leaves a state, so that an unseen screen stops its
    // sounds.
    const ResultCallback leftCb = _stateCb;
    if (std::shared_ptr<State> outgoing = _state) {
        outgoing->leave();
        outgoing->audio->pause();
    }
    if (_stateHistory.empty()) { // the leave handler went back itself
        return;
    }
    std::shared_ptr<State> back = std::move(_stateHistory.back());
    _stateHistory.pop_back();
    _stateCb = std::move(_stateResultCb.back());
    _stateResultCb.pop_back();
    _state = back;
    back->enter();
    back->audio->resume();
    // The callback runs only after the restored state has entered.
    if (leftCb) {
        leftCb(result);
    }
}

void MORV::update(double dt) {
    if (std::shared_ptr<State> current = _state) {
        current->update(dt);
    }
}

void MORV::render() {
    if (std::shared_ptr<State> owner = _state) {
        // The frame buffer of the state current at the start, kept alive by
        // `owner` even when a hook switches states.
        FrameBuffer& fb = owner->frameBuffer;
        // The size is read again each pass, so hooks added during the loop also run. The copy
        // keeps the hook's callable alive while it runs.
        for (size_t i = 0; i < renderHooks.before.size(); ++i) {
            const RenderHook hook = renderHooks.before[i];
            hook(*this, fb);
        }
        if (std::shared_ptr<State> current = _state) {
            // Renders whichever state is current now, into the frame buffer taken at the start.
            current->render(fb);
        }
        for (size_t i = 0; i < renderHooks.after.size(); ++i) {
            const RenderHook hook = renderHooks.after[i];
            hook(*this, fb);
        }
        crt->raster(fb, rom->palette);
    }
    const int32_t t = bios->getTimer();
    // A timer in milliseconds, with values of 0 or less read as 0. If the previous frame was at
    // 1.0 s and t is 1016, lastFrameTime becomes 0.016. The first call only records the time.
    const double s = t <= 0 ? 0.0 : t / 1000.0;
    if (prevFrameTime) {
        lastFrameTime = s - *prevFrameTime;
    }
    prevFrameTime = s;
}

} // namespace morv
