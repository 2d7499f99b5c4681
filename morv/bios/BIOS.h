#pragma once

// BIOS: the console's device backend. It is told about the console, creates
// the CRT, the mixers, the sound buffers and the storage, reads the
// platform's millisecond timer, and starts and stops the machine. Every
// overridable operation of this base does nothing or creates nothing; the
// console refuses a create operation that gives it nothing (see the
// messages below) rather than run without the device.

#include "morv/Fn.h"

#include <cstdint>
#include <memory>
#include <string>

namespace morv {
class CRT;
class MORV;
} // namespace morv

namespace morv::audio {
class AudioMixer;
class IAudioBuffer;
class IAudioStream;
} // namespace morv::audio

namespace morv::storage {
class Storage;
}

namespace morv::bios {

class BIOS {
public:
    explicit BIOS(std::string name);
    virtual ~BIOS();
    BIOS(const BIOS&) = delete;
    BIOS& operator=(const BIOS&) = delete;

    // Called once by the console's constructor, after its ROM and resolution
    // are set and before its mixer, storage and CRT exist.
    virtual void connect(MORV& console);
    // Once per cartridge sound; the stream is consumed within the call.
    virtual std::shared_ptr<audio::IAudioBuffer> createAudioBuffer(audio::IAudioStream& stream);
    // For the console and for every state.
    virtual std::unique_ptr<audio::AudioMixer> createAudioMixer();
    virtual std::unique_ptr<CRT> createCRT(int32_t width, int32_t height);
    virtual std::unique_ptr<storage::Storage> createStorage();
    virtual void startup();
    virtual void shutdown();
    // Milliseconds since start, truncated toward zero; the console reads it at
    // the end of every render for its frame time.
    virtual int32_t getTimer();

    // Not overridable: no backend changes the pointer.
    void setCursorVisibility(bool visible);
    // Runs the callback at once; an empty one raises "Null Function Pointer".
    void ready(const Fn<void()>& callback);

    std::string name;

    static constexpr const char* NO_AUDIO_BUFFER = "BIOS created no audio buffer";
    static constexpr const char* NO_AUDIO_MIXER = "BIOS created no audio mixer";
    static constexpr const char* NO_CRT = "BIOS created no CRT";
    static constexpr const char* NO_STORAGE = "BIOS created no storage";
};

} // namespace morv::bios
