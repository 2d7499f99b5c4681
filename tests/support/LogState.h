#pragma once

// A state that writes its life to a shared log: "a.enter", "a.leave",
// "a.update", "a.render"; its mixer plays one channel from the start (logged
// to the BIOS's log as "a.audio.ch1.start"), so that the mixer's pause and
// resume show as "a.audio.ch1.pause" and "a.audio.ch1.resume".

#include "morv/State.h"
#include "tests/support/TestAudio.h"

#include <memory>
#include <string>

namespace test {

class LogState : public morv::State {
public:
    LogState(morv::MORV& console, std::string name, std::shared_ptr<CallLog> log);

    void update(double dt) override;
    void render(morv::FrameBuffer& frameBuffer) override;

    std::string name;
    std::shared_ptr<CallLog> log;
    morv::FrameBuffer* renderedInto = nullptr; // the last frame buffer given to render
};

// A buffer of nothing, for playing without a cartridge sound.
std::shared_ptr<morv::audio::IAudioBuffer> silentBuffer();

} // namespace test
