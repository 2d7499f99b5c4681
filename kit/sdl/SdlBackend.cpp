#include "kit/sdl/SdlBackend.h"

#include "kit/Application.h"
#include "kit/Error.h"
#include "kit/Event.h"
#include "kit/Window.h"
#include "kit/sdl/KeyMap.h"
#include "kit/sdl/SdlAudio.h"
#include "kit/sdl/SdlGamepads.h"
#include "kit/sdl/SdlVideo.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kit::sdl {

namespace {

// Events handled at the start of a frame at most, so that a flood of input
// cannot hold frames back.
constexpr int MAX_EVENTS_PER_TURN = 256;

// SDL's drivers that draw where nobody sees it.
bool offScreen(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Starts SDL's video. Unless the user names a driver (SDL_VIDEODRIVER), only
// drivers that show a window are tried: SDL would otherwise settle for its
// off-screen one where no display answers, and the game would run unseen.
// The reasons are the backend's own: after a failed start SDL 2.26 leaves
// its error text overwritten.
void startVideo() {
    if (const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        chosen != nullptr && *chosen != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw Error(std::string("Cannot open the window: the video driver \"") + chosen +
                        "\" (SDL_VIDEODRIVER) is not available");
        }
        return;
    }
    std::string drivers;
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        if (const char* driver = SDL_GetVideoDriver(i); driver != nullptr && !offScreen(driver)) {
            if (!drivers.empty()) {
                drivers += ',';
                tried += ", ";
            }
            drivers += driver;
            tried += driver;
        }
    }
    if (drivers.empty()) {
        throw Error("Cannot open the window: SDL has no video driver for a display");
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        throw Error("Cannot open the window: no display (tried " + tried + ")");
    }
}

} // namespace

SdlBackend::SdlBackend() {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        throw Error(std::string("Cannot start SDL: ") + SDL_GetError());
    }
    startTicks_ = SDL_GetTicks64();
    audio_ = std::make_unique<SdlAudio>(soundOutput());
}

SdlBackend::~SdlBackend() {
    shutdown();
}

void SdlBackend::shutdown() {
    // The device stops calling the mixer before anything else goes.
    audio_.reset();
    pads_.reset();
    video_.reset();
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    SDL_Quit();
}

int SdlBackend::getTimer() {
    return static_cast<int>(SDL_GetTicks64() - startTicks_);
}

void SdlBackend::openWindow(Window& window) {
    if (video_) {
        throw Error("The SDL backend has a window already");
    }
    if (!videoStarted_) {
        startVideo();
        videoStarted_ = true;
    }
    video_ = std::make_unique<SdlVideo>(window.attributes());
    pads_ = std::make_unique<SdlGamepads>(gameInput());
    window_ = &window;
    window.setFullscreenState(video_->fullscreen());
    int width = 0;
    int height = 0;
    video_->size(width, height);
    if (width != window.stage().stageWidth() || height != window.stage().stageHeight()) {
        window.stage().resize(width, height);
    }
    SDL_StartTextInput();
}

bool SdlBackend::handle(const void* raw, Stage& stage) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const int code = keyCodeFor(event.key.keysym.scancode); code != 0) {
            stage.dispatchEvent(KeyboardEvent(
                event.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, code));
        }
        break;
    case SDL_TEXTINPUT:
        stage.dispatchEvent(TextEvent(TextEvent::TEXT_INPUT, event.text.text));
        break;
    case SDL_MOUSEMOTION:
        stage.dispatchEvent(MouseEvent(MouseEvent::MOUSE_MOVE, event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            stage.dispatchEvent(MouseEvent(
                event.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP,
                event.button.x, event.button.y));
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            window_->setFullscreenState(video_->fullscreen());
            stage.resize(event.window.data1, event.window.data2);
        }
        break;
    default:
        if (pads_) {
            pads_->handle(event);
        }
        break;
    }
    return true;
}

int SdlBackend::exec(Application& application) {
    if (application.window() == nullptr || application.window() != window_ || !video_) {
        throw Error("exec: the application's window is not open");
    }
    Stage& stage = window_->stage();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double interval = frequency / window_->frameRate();
    auto now = [] { return static_cast<double>(SDL_GetPerformanceCounter()); };
    double next = now();
    SDL_Event event;
    for (;;) {
        for (int i = 0; i < MAX_EVENTS_PER_TURN && SDL_PollEvent(&event) != 0; ++i) {
            if (!handle(&event, stage)) {
                return 0;
            }
        }
        // Waits for the frame's time, taking input as it comes.
        for (double t = now(); t < next; t = now()) {
            const auto waitMs = static_cast<int>((next - t) * 1000.0 / frequency);
            const int got =
                waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) : SDL_PollEvent(&event);
            if (got != 0 && !handle(&event, stage)) {
                return 0;
            }
        }
        audio_->advanceWithoutDevice(getTimer());
        runFrame(stage);
        video_->present(stage);
        next += interval;
        // After a stall the frames go on from now rather than catching up.
        if (now() > next + interval) {
            next = now();
        }
    }
}

void SdlBackend::lockAudio() {
    audio_->lock();
}

void SdlBackend::unlockAudio() {
    audio_->unlock();
}

void SdlBackend::showMessageBox(const std::string& title, const std::string& message) {
    SDL_Window* parent = video_ ? video_->window() : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent) !=
        0) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        std::fflush(stderr);
    }
}

void SdlBackend::exit(int code) {
#if defined(__SANITIZE_ADDRESS__)
    // Under LeakSanitizer the leak check runs here, while SDL still holds its
    // drivers: once SDL_Quit has unloaded Mesa's GL driver, its own
    // allocations would look leaked with no module left to name them.
    __lsan_do_leak_check();
#endif
    shutdown();
    std::fflush(nullptr);
    std::exit(code);
}

} // namespace kit::sdl
