#pragma once

// IAudioStream: a sound read frame by frame, what the backend turns into a
// playable buffer.

#include <cstdint>
#include <vector>

namespace morv::audio {

// One frame of a stream: its index and one value in -1..1 per channel, in
// channel order.
struct AudioFrame {
    int32_t key = 0;
    std::vector<double> value;
};

class IAudioStream {
public:
    virtual ~IAudioStream() = default;

    virtual int32_t numChannels() const = 0;
    virtual int32_t sampleRate() const = 0;
    // Frames, not single samples.
    virtual int32_t numSamples() const = 0;
    virtual bool hasNext() const = 0;
    virtual AudioFrame next() = 0;
};

} // namespace morv::audio
