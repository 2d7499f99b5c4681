/*
 * Implements a BIOS that logs each call into calls and hands out test doubles, keeping raw
 * pointers to them for inspection. frame() drives the connected console by hand. connect() must
 * come first.
 */
#include "tests/support/TestBIOS.h"

#include "morv/MORV.h"
#include "morv/audio/IAudioStream.h"
#include "morv/storage/Storage.h"

#include <cmath>

namespace test {

TestBuffer::TestBuffer(morv::audio::IAudioStream& stream)
    : numChannel_(stream.numChannels()), numSamples_(stream.numSamples()),
      sampleRate_(stream.sampleRate()) {
    // The whole stream is read here, so the buffer holds every frame value.
    while (stream.hasNext()) {
        frames.push_back(stream.next().value);
    }
}

TestBIOS::TestBIOS() : morv::bios::BIOS("Test") {}

void TestBIOS::connect(morv::MORV& c) {
    calls.push_back("connect");
    console = &c;
}

std::shared_ptr<morv::audio::IAudioBuffer>
TestBIOS::createAudioBuffer(morv::audio::IAudioStream& stream) {
    calls.push_back("createAudioBuffer");
    return std::make_shared<TestBuffer>(stream);
}

std::unique_ptr<morv::audio::AudioMixer> TestBIOS::createAudioMixer() {
    calls.push_back("createAudioMixer");
    // Mixers are numbered from 1 in creation order, and they write to the BIOS's log.
    auto mixer = std::make_unique<TestMixer>(log, "mixer" + std::to_string(mixers.size() + 1));
    mixers.push_back(mixer.get());
    return mixer;
}

std::unique_ptr<morv::CRT> TestBIOS::createCRT(int32_t width, int32_t height) {
    calls.push_back("createCRT " + std::to_string(width) + "x" + std::to_string(height));
    auto created = std::make_unique<TestCRT>(width, height);
    // The returned pointer owns the CRT; crt only observes the most recent one.
    crt = created.get();
    return created;
}

std::unique_ptr<morv::storage::Storage> TestBIOS::createStorage() {
    calls.push_back("createStorage");
    return std::make_unique<morv::storage::Storage>();
}

void TestBIOS::startup() {
    calls.push_back("startup");
}

void TestBIOS::shutdown() {
    calls.push_back("shutdown");
}

void TestBIOS::frame(double dt) {
    elapsed += dt;
    // The timer is rounded from the total elapsed time, not summed per frame. Three frames of 1/60
    // s give 50 ms, where adding 17 ms each frame would give 51.
    timer = static_cast<int32_t>(std::lround(elapsed * 1000));
    // console is set only by connect, so frame() must not run before it.
    console->update(dt);
    console->render();
}

void TestBIOS::frames(int32_t count, double dt) {
    for (int32_t i = 0; i < count; ++i) {
        frame(dt);
    }
}

} // namespace test
