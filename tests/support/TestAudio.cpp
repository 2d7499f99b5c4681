/*
 * Implements audio doubles whose calls append "tag.call" entries to a shared log. TestMixer names
 * its channels after itself, numbered from 1.
 */
#include "tests/support/TestAudio.h"

namespace test {

TestChannel::TestChannel(std::shared_ptr<morv::audio::IAudioBuffer> buffer, bool loop,
                         std::shared_ptr<CallLog> log, std::string tag)
    : buffer(std::move(buffer)), loop(loop), log(std::move(log)), tag(std::move(tag)) {}

void TestChannel::pause() {
    playing = false;
    log->push_back(tag + ".pause");
}

void TestChannel::resume() {
    playing = true;
    log->push_back(tag + ".resume");
}

void TestChannel::start() {
    playing = true;
    log->push_back(tag + ".start");
}

void TestChannel::stop() {
    playing = false;
    log->push_back(tag + ".stop");
    // The log entry is pushed first, then the base class stop runs.
    AudioChannel::stop();
}

void TestChannel::finish() {
    if (!loop) {
        // keep holds a reference for the length of stop(), so the channel outlives a stop that
        // drops its last other owner.
        std::shared_ptr<AudioChannel> keep = shared_from_this();
        stop();
    }
}

TestMixer::TestMixer(std::shared_ptr<CallLog> log, std::string tag)
    : log(std::move(log)), tag(std::move(tag)) {}

std::shared_ptr<morv::audio::AudioChannel>
TestMixer::createAudioChannel(std::shared_ptr<morv::audio::IAudioBuffer> buffer, bool loop) {
    ++created;
    // created was just incremented, so the first channel of mixer1 is tagged "mixer1.ch1".
    return std::make_shared<TestChannel>(std::move(buffer), loop, log,
                                         tag + ".ch" + std::to_string(created));
}

} // namespace test
