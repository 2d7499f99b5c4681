/*
 * Opens one SDL audio device whose callback drives the sound output's mixer. If the subsystem or
 * the device cannot start, a trace line is written and the object stays without a device. lock,
 * unlock and the destructor then do nothing for the device. In that case advanceWithoutDevice
 * advances the mixer by the clock instead.
 */
#include "kit/sdl/SdlAudio.h"

#include "kit/Trace.h"

#include <string>

namespace kit::sdl {

SdlAudio::SdlAudio(SoundOutput& output) : output_(output) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        traceHere(std::string("No sound: ") + SDL_GetError());
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = Pcm::RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Pcm::CHANNELS;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = &SdlAudio::callback;
    // The mixer is passed as userdata, so the static callback can reach it.
    wanted.userdata = &output_.mixer();
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        traceHere(std::string("No sound: ") + SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::lock() {
    if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
}

void SdlAudio::unlock() {
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

void SdlAudio::callback(void* userdata, Uint8* stream, int length) {
    // The length is in bytes, with 2 bytes per sample per channel: 4,096 bytes of stereo make
    // 1,024 frames.
    static_cast<Mixer*>(userdata)->mix(reinterpret_cast<std::int16_t*>(stream),
                                       length / (Pcm::CHANNELS * 2));
}

void SdlAudio::advanceWithoutDevice(std::int64_t nowMs) {
    if (device_ != 0) {
        return;
    }
    const std::int64_t target = nowMs * Pcm::RATE / 1000;
    // The first call only sets the starting point, so no sound is mixed for the time before it.
    if (mixedFrames_ < 0) {
        mixedFrames_ = target;
    }
    // The mixer only moves forward; a clock reading that does not move past the last one mixes
    // nothing.
    if (target > mixedFrames_) {
        output_.advance(target - mixedFrames_);
        mixedFrames_ = target;
    }
}

} // namespace kit::sdl
