#pragma once

// GameConsole: the game's console as the program boots it (MORVConfig, the
// window, the document object with the platform BIOS and CRT), on the
// headless backend, with every random source seeded. After the start-up
// splash the title menu is current; a benchmark then makes its own screens
// current and drives the console frame by frame, as the BIOS would.

#include "src/ApplicationMain.h"
#include "src/DocumentClass.h"
#include "src/MORVConfig.h"

#include "morv/MORV.h"
#include "morv/RNG.h"

#include "kit/Application.h"
#include "kit/Random.h"
#include "kit/Stage.h"
#include "kit/Window.h"
#include "kit/headless/HeadlessBackend.h"

#include <cstdint>
#include <memory>

namespace bench {

class GameConsole {
public:
    static constexpr double FRAME = 1.0 / 60;

    explicit GameConsole(std::uint64_t seed = 1) {
        seedRandom(seed);
        MORVConfig::init();
        kit::WindowAttributes attributes = ApplicationMain::windowAttributes();
        app.createWindow(attributes);
        ApplicationMain::start(app.window()->stage());
        auto root = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(stage().getChildAt(0));
        console_ = std::dynamic_pointer_cast<DocumentClass>(root->getChildAt(0))->console();
        // Past the splash.
        backend.setFrameHistory(0);
        backend.runFrames(90);
    }

    static void seedRandom(std::uint64_t seed) {
        morv::RNG::seed(seed);
        kit::Random::seed(seed);
    }

    kit::Stage& stage() { return app.window()->stage(); }
    morv::MORV& console() { return *console_; }

    // One frame of the console as the BIOS runs it: update, then render with
    // the scan into the window's bitmap.
    void frame(double dt = FRAME) {
        console_->update(dt);
        console_->render();
    }

    kit::headless::HeadlessBackend backend;
    kit::Application app;

private:
    morv::MORV* console_ = nullptr;
};

} // namespace bench
