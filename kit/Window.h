#pragma once

// Window: the application's one window, made from its attributes, with the
// stage that fills it. The backend shows it (Backend::openWindow).

#include "kit/Stage.h"
#include "kit/WindowAttributes.h"

#include <memory>

namespace kit {

class Application;

class Window {
public:
    // Made by Application::createWindow. Raises kit::Error for an attribute
    // outside its range (WindowAttributes).
    Window(Application& application, WindowAttributes attributes);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Application& application() const { return application_; }
    const WindowAttributes& attributes() const { return attributes_; }
    Stage& stage() { return *stage_; }
    const Stage& stage() const { return *stage_; }

    const std::string& title() const { return attributes_.title; }
    double frameRate() const { return attributes_.frameRate; }
    bool fullscreen() const { return fullscreen_; }

    // For backends: the window entered or left full-screen mode.
    void setFullscreenState(bool fullscreen) { fullscreen_ = fullscreen; }

private:
    Application& application_;
    WindowAttributes attributes_;
    bool fullscreen_;
    std::unique_ptr<Stage> stage_;
};

} // namespace kit
