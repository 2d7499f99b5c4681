#pragma once

// Sound doubles: a channel that plays nothing but keeps its state and writes
// its calls to a shared log, and the mixer that creates such channels.

#include "morv/audio/AudioChannel.h"
#include "morv/audio/AudioMixer.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

using CallLog = std::vector<std::string>;

class TestChannel : public morv::audio::AudioChannel {
public:
    TestChannel(std::shared_ptr<morv::audio::IAudioBuffer> buffer, bool loop,
                std::shared_ptr<CallLog> log, std::string tag);

    bool isPlaying() override { return playing; }
    void pause() override;
    void resume() override;
    void start() override;
    void stop() override;

    // The sound ran out: a looping channel starts over, any other stops.
    void finish();

    std::shared_ptr<morv::audio::IAudioBuffer> buffer;
    bool loop;
    bool playing = false;
    std::shared_ptr<CallLog> log;
    std::string tag;
};

class TestMixer : public morv::audio::AudioMixer {
public:
    explicit TestMixer(std::shared_ptr<CallLog> log, std::string tag = "mixer");

    std::shared_ptr<morv::audio::AudioChannel>
    createAudioChannel(std::shared_ptr<morv::audio::IAudioBuffer> buffer, bool loop) override;

    std::shared_ptr<CallLog> log;
    std::string tag;
    int32_t created = 0;
};

} // namespace test
