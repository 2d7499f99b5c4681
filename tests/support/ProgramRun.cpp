/*
 * Runs the whole program on the headless backend for a test, one frame at a time, and hashes what
 * each frame shows. The constructor resets the process state with the seed before it creates the
 * backend. run() installs a script that the backend executes inside runMain. The script creates
 * the InputPlayer, then for each frame delivers input, runs that frame, hashes the last frame and
 * hands the console to afterFrame. The console is found by walking the stage's display tree.
 */
#include "tests/support/ProgramRun.h"

#include "src/DocumentClass.h"
#include "src/ProcessEntry.h"
#include "tests/support/CleanState.h"

#include "kit/Application.h"
#include "kit/Error.h"
#include "kit/Stage.h"
#include "kit/System.h"
#include "kit/Window.h"

#include <cstring>

namespace test {

namespace {

// These are the FNV-1a constants, applied here to whole 64-bit words rather than to bytes.
constexpr std::uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

void mix(std::uint64_t& h, std::uint64_t value) {
    h = (h ^ value) * FNV_PRIME;
}

// A double is hashed by its bit pattern, so the hash is bit-exact: 0.0 and -0.0 give different
// hashes.
void mix(std::uint64_t& h, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    mix(h, bits);
}

} // namespace

std::uint64_t frameHash(const kit::headless::Frame& frame) {
    std::uint64_t h = FNV_OFFSET;
    mix(h, static_cast<std::uint64_t>(frame.stageWidth));
    mix(h, static_cast<std::uint64_t>(frame.stageHeight));
    mix(h, static_cast<std::uint64_t>(frame.background));
    for (const kit::headless::Layer& layer : frame.layers) {
        mix(h, layer.x);
        mix(h, layer.y);
        mix(h, layer.width);
        mix(h, layer.height);
        mix(h, static_cast<std::uint64_t>(layer.picture.width));
        mix(h, static_cast<std::uint64_t>(layer.picture.height));
        for (const std::uint32_t pixel : layer.picture.pixels) {
            mix(h, static_cast<std::uint64_t>(pixel));
        }
    }
    return h;
}

ProgramRun::ProgramRun(std::uint64_t seed, InputScript script) : script_(std::move(script)) {
    resetProcessState(seed);
    backend_ = std::make_unique<kit::headless::HeadlessBackend>();
    backend_->setFrameHistory(1);
}

ProgramRun::~ProgramRun() {
    // input_ holds a reference to *backend_, so it must be released first.
    input_.reset();
    backend_.reset();
    // The arguments are cleared so that the next run starts from none.
    kit::System::setArguments({});
}

int ProgramRun::run(int frames, const AfterFrame& afterFrame) {
    if (ran_) {
        throw kit::Error("A program run runs once");
    }
    ran_ = true;
    kit::System::setArguments({"skarnel"});
    // The script runs inside runMain, before run() returns, so capturing afterFrame by reference
    // stays valid. stop() takes effect before the next frame starts.
    backend_->setScript([this, frames, &afterFrame] {
        input_ = std::make_unique<InputPlayer>(*backend_, script_);
        for (int i = 0; i < frames && !stopped_; ++i) {
            input_->deliver();
            backend_->runFrames(1);
            hashes_.push_back(frameHash(backend_->lastFrame()));
            // Frames before the console boots hash normally but get no afterFrame call.
            if (morv::MORV* c = console(); c != nullptr && afterFrame) {
                afterFrame(*c);
            }
        }
    });
    return backend_->runMain(ProcessEntry::run);
}

morv::MORV* ProgramRun::console() {
    kit::Application* application = kit::Application::current();
    if (application == nullptr || application->window() == nullptr) {
        return nullptr;
    }
    kit::Stage& stage = application->window()->stage();
    // The document is expected to be child 0 of the root container, which is child 0 of the stage.
    // A missing link at either step gives null.
    auto root = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(stage.getChildAt(0));
    if (!root) {
        return nullptr;
    }
    auto document = std::dynamic_pointer_cast<DocumentClass>(root->getChildAt(0));
    return document ? document->console() : nullptr;
}

} // namespace test
