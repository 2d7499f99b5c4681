#pragma once

// SdlAudio: the one output device, 44,100 Hz signed 16-bit stereo with a buffer
// of 1,024 frames. Its callback only mixes, under the device's lock; the main
// thread takes the same lock through lock() and unlock(). Without a device (no
// sound driver) the mixer is advanced by the clock instead, so sounds still
// end on time.

#include "kit/SoundOutput.h"

#include <SDL.h>

#include <cstdint>

namespace kit::sdl {

class SdlAudio {
public:
    static constexpr int BUFFER_FRAMES = 1024;

    // Opens the device; a failure writes a trace line and leaves none.
    explicit SdlAudio(SoundOutput& output);
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio();

    bool hasDevice() const { return device_ != 0; }
    void lock();
    void unlock();

    // Without a device: mixes up to the clock's ms and drops the samples.
    void advanceWithoutDevice(std::int64_t nowMs);

private:
    static void SDLCALL callback(void* userdata, Uint8* stream, int length);

    SoundOutput& output_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    std::int64_t mixedFrames_ = -1;
};

} // namespace kit::sdl
