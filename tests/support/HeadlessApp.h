#pragma once

// A headless backend with an application and its window, for tests that drive
// kit (or anything built on it) frame by frame.

#include "kit/Application.h"
#include "kit/headless/HeadlessBackend.h"

namespace test {

struct HeadlessApp {
    explicit HeadlessApp(kit::WindowAttributes attributes = defaultAttributes()) {
        app.createWindow(attributes);
    }

    static kit::WindowAttributes defaultAttributes() {
        kit::WindowAttributes attributes;
        attributes.title = "test";
        attributes.width = 768;
        attributes.height = 720;
        attributes.frameRate = 60;
        return attributes;
    }

    kit::Stage& stage() { return app.window()->stage(); }

    kit::headless::HeadlessBackend backend;
    kit::Application app;
};

} // namespace test
