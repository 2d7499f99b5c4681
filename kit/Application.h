#pragma once

// Application: the program's one application object: its metadata, its one
// window, its preloader and its loop. Made after the backend, one at a time.

#include "kit/Preloader.h"
#include "kit/Window.h"
#include "kit/WindowAttributes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit {

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // The application that exists; null when there is none.
    static Application* current();

    // Metadata entries in the order they were first set.
    void setMeta(const std::string& key, std::string value);
    const std::vector<std::pair<std::string, std::string>>& meta() const { return meta_; }

    // Null until createWindow.
    Window* window() const { return window_.get(); }
    // Makes the one window; a second call raises kit::Error.
    Window& createWindow(const WindowAttributes& attributes);

    Preloader& preloader() { return preloader_; }

    // Runs the loop until the window closes and returns its result. Needs the window.
    int exec();

private:
    std::vector<std::pair<std::string, std::string>> meta_;
    std::unique_ptr<Window> window_;
    Preloader preloader_;
};

} // namespace kit
