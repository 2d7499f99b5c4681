#pragma once

// IAudioBuffer: a sound the backend has made playable.

#include <cstdint>

namespace morv::audio {

class IAudioBuffer {
public:
    virtual ~IAudioBuffer() = default;

    virtual int32_t numChannel() const = 0;
    virtual int32_t numSamples() const = 0;
    virtual int32_t sampleRate() const = 0;
};

} // namespace morv::audio
