/*
 * Keeps one process-wide application pointer: the constructor registers the new object and raises
 * kit::Error if one is already registered, the destructor clears it, and current() reads it.
 * createWindow and exec both go through Backend::current(), so a backend must be in use before
 * either is called, and exec also needs createWindow to have succeeded.
 */
#include "kit/Application.h"

#include "kit/Backend.h"
#include "kit/Error.h"

#include <algorithm>

namespace kit {

namespace {

// A function-local static, so the pointer is null before any application is constructed, whatever
// the order of static initialization.
Application*& existing() {
    static Application* application = nullptr;
    return application;
}

} // namespace

Application::Application() {
    if (existing() != nullptr) {
        throw Error("An application already exists");
    }
    existing() = this;
}

Application::~Application() {
    existing() = nullptr;
}

Application* Application::current() {
    return existing();
}

// Linear search by key: setting an existing key replaces its value in place and keeps its
// position, while a new key is appended at the end.
void Application::setMeta(const std::string& key, std::string value) {
    const auto it = std::find_if(meta_.begin(), meta_.end(),
                                 [&](const auto& entry) { return entry.first == key; });
    if (it != meta_.end()) {
        it->second = std::move(value);
    } else {
        meta_.emplace_back(key, std::move(value));
    }
}

Window& Application::createWindow(const WindowAttributes& attributes) {
    if (window_) {
        throw Error("The application already has a window");
    }
    // The window is stored in window_ only after openWindow returns, so if openWindow throws,
    // window_ stays null and createWindow can be called again.
    auto window = std::make_unique<Window>(*this, attributes);
    Backend::current().openWindow(*window);
    window_ = std::move(window);
    return *window_;
}

int Application::exec() {
    if (!window_) {
        throw Error("exec needs the application's window");
    }
    return Backend::current().exec(*this);
}

} // namespace kit
