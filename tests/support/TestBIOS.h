#pragma once

// A BIOS for driving the console headless: it records every call the console
// makes into it, in order, creates test CRTs, mixers and buffers, and serves a
// timer the test sets. frame() runs one display frame as the platform
// backend does: advance the timer, update(dt), render().

#include "morv/bios/BIOS.h"
#include "tests/support/TestAudio.h"
#include "tests/support/TestCRT.h"

#include "morv/audio/IAudioBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {

// The stream it was made from, read to its end.
class TestBuffer : public morv::audio::IAudioBuffer {
public:
    explicit TestBuffer(morv::audio::IAudioStream& stream);

    int32_t numChannel() const override { return numChannel_; }
    int32_t numSamples() const override { return numSamples_; }
    int32_t sampleRate() const override { return sampleRate_; }

    std::vector<std::vector<double>> frames;

private:
    int32_t numChannel_;
    int32_t numSamples_;
    int32_t sampleRate_;
};

class TestBIOS : public morv::bios::BIOS {
public:
    TestBIOS();

    void connect(morv::MORV& console) override;
    std::shared_ptr<morv::audio::IAudioBuffer>
    createAudioBuffer(morv::audio::IAudioStream& stream) override;
    std::unique_ptr<morv::audio::AudioMixer> createAudioMixer() override;
    std::unique_ptr<morv::CRT> createCRT(int32_t width, int32_t height) override;
    std::unique_ptr<morv::storage::Storage> createStorage() override;
    void startup() override;
    void shutdown() override;
    int32_t getTimer() override { return timer; }

    // One display frame of dt seconds.
    void frame(double dt);
    void frames(int32_t count, double dt);

    // The calls into this BIOS, in order: "connect", "createAudioMixer",
    // "createAudioBuffer", "createStorage", "createCRT 256x240", "startup",
    // "shutdown".
    std::vector<std::string> calls;
    // Calls into the mixers and channels made here: "mixer1.ch1.start", ...
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    int32_t timer = 0;  // milliseconds
    double elapsed = 0; // seconds of frames run, for the timer

    morv::MORV* console = nullptr;  // from connect
    TestCRT* crt = nullptr;         // the last CRT created
    std::vector<TestMixer*> mixers; // every mixer created, in order
};

} // namespace test
