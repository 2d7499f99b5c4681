#pragma once

// ProgramRun: the whole program (ProcessEntry::run, as main runs it) on the
// headless backend, repeatable: the process's state is reset first with the
// seed (every random source started from it, entity IDs from 1), the clock is
// the backend's virtual one (frames of 16, 17, 17 ms at 60 frames a second),
// and the input is an InputScript. The same seed and script give the same
// frames, which the run keeps as one hash per frame.
//
// One run at a time: the next ProgramRun is made once this one is gone (the
// reset refuses while a backend, an application or an entity is left over,
// so a run that leaks an entity makes the next one fail).

#include "tests/support/InputScript.h"

#include "kit/headless/HeadlessBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace morv {
class MORV;
}

namespace test {

// A hash of everything a frame shows: the stage's size and background, and
// each bitmap's place and pixels.
std::uint64_t frameHash(const kit::headless::Frame& frame);

class ProgramRun {
public:
    // Called after every frame with the console, once it has booted.
    using AfterFrame = std::function<void(morv::MORV&)>;

    ProgramRun(std::uint64_t seed, InputScript script);
    ~ProgramRun();

    // Runs the program for `frames` frames, then lets its loop end; returns
    // the process's exit code. Once only.
    int run(int frames, const AfterFrame& afterFrame = {});
    // Ends the run after the current frame (from afterFrame).
    void stop() { stopped_ = true; }

    const std::vector<std::uint64_t>& frameHashes() const { return hashes_; }
    kit::headless::HeadlessBackend& backend() { return *backend_; }
    InputPlayer& input() { return *input_; }

    // The console of the program now running, null before it boots.
    static morv::MORV* console();

private:
    InputScript script_;
    std::unique_ptr<kit::headless::HeadlessBackend> backend_;
    std::unique_ptr<InputPlayer> input_;
    std::vector<std::uint64_t> hashes_;
    bool stopped_ = false;
    bool ran_ = false;
};

} // namespace test
