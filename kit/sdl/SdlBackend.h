#pragma once

// The SDL2 backend: one resizable window whose stage is drawn through
// streaming textures without smoothing; a loop paced at the window's frame rate
// without vertical sync; keys by scancode, text input, the mouse's primary
// button; game pads through SDL's game-controller API, hot-plugged; one sound
// device mixing up to 32 voices; SDL's message box, or standard error where
// there is no display. This header includes no SDL header, so the program's
// entry can make the backend without seeing SDL.

#include "kit/Backend.h"

#include <cstdint>
#include <memory>

namespace kit::sdl {

class SdlAudio;
class SdlGamepads;
class SdlVideo;

class SdlBackend final : public Backend {
public:
    // Starts SDL's timer, events and sound; raises kit::Error when SDL cannot start.
    SdlBackend();
    ~SdlBackend() override;

    int getTimer() override;
    // Starts SDL's video and game pads and opens the window; raises kit::Error
    // when there is no display, unless SDL_VIDEODRIVER names a driver, which
    // is used as it is (the off-screen ones included).
    void openWindow(Window& window) override;
    int exec(Application& application) override;
    void lockAudio() override;
    void unlockAudio() override;
    void showMessageBox(const std::string& title, const std::string& message) override;
    [[noreturn]] void exit(int code) override;

private:
    // Hands one SDL event on; false when the application is to quit.
    bool handle(const void* event, Stage& stage);
    void shutdown();

    std::uint64_t startTicks_ = 0;
    bool videoStarted_ = false;
    Window* window_ = nullptr;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlVideo> video_;
    std::unique_ptr<SdlGamepads> pads_;
};

} // namespace kit::sdl
