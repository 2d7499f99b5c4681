#pragma once

// A console on the platform backend (morv::openfl::BIOS) in a headless
// window: a root container on the stage, the BIOS on it, the console booted
// from a configuration of the given ROM and main. Frames, input and window
// sizes come from the headless backend.

#include "morv/ConsoleConfig.h"
#include "morv/MORV.h"
#include "tests/support/HeadlessApp.h"

#include "kit/DisplayObjectContainer.h"

#include <memory>

namespace morv {
class Rom;
namespace openfl {
class BIOS;
}
} // namespace morv

namespace test {

struct HeadlessConsole {
    explicit HeadlessConsole(std::shared_ptr<morv::Rom> rom,
                             morv::Fn<morv::AnyObject(morv::MORV&)> main = nullptr,
                             bool autosize = true,
                             kit::WindowAttributes attributes = HeadlessApp::defaultAttributes());

    morv::MORV& operator*() const { return *console; }
    morv::MORV* operator->() const { return console.get(); }
    kit::headless::HeadlessBackend& backend() { return app.backend; }

    HeadlessApp app;
    std::shared_ptr<kit::MovieClip> root;
    std::shared_ptr<morv::ConsoleConfig> config = std::make_shared<morv::ConsoleConfig>();
    std::unique_ptr<morv::MORV> console;
    // Owned by the console.
    morv::openfl::BIOS* bios = nullptr;
};

} // namespace test
