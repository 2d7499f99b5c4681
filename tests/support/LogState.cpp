/*
 * Implements LogState, which pushes its name with a suffix onto the shared log at enter, leave,
 * update and render. It also supplies the one-channel, zero-length buffer its mixer plays from the
 * start.
 */
#include "tests/support/LogState.h"

#include "morv/audio/AudioMixer.h"
#include "morv/audio/IAudioBuffer.h"

namespace test {

namespace {

class SilentBuffer : public morv::audio::IAudioBuffer {
public:
    int32_t numChannel() const override { return 1; }
    int32_t numSamples() const override { return 0; }
    int32_t sampleRate() const override { return 44100; }
};

} // namespace

std::shared_ptr<morv::audio::IAudioBuffer> silentBuffer() {
    return std::make_shared<SilentBuffer>();
}

LogState::LogState(morv::MORV& console, std::string name, std::shared_ptr<CallLog> log)
    : morv::State(console), name(std::move(name)), log(std::move(log)) {
    enter = [this] { this->log->push_back(this->name + ".enter"); };
    leave = [this] { this->log->push_back(this->name + ".leave"); };
    // Only a TestMixer gets the tag; any other mixer is left untagged.
    if (auto* mixer = dynamic_cast<TestMixer*>(audio.get())) {
        mixer->tag = this->name + ".audio";
    }
    // Started in the constructor, so the channel plays from the state's start without a channel
    // being chosen.
    audio->play(std::nullopt, silentBuffer());
}

void LogState::update(double dt) {
    log->push_back(name + ".update");
    // Logged before forwarding, so the state's line comes before anything the base class logs.
    State::update(dt);
}

void LogState::render(morv::FrameBuffer& frameBuffer) {
    log->push_back(name + ".render");
    // The pointer is not owned and stays valid only as long as that frame buffer lives.
    renderedInto = &frameBuffer;
    State::render(frameBuffer);
}

} // namespace test
