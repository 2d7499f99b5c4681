#pragma once

// AudioBuffer: one cartridge sound made playable: its stream converted once
// into a kit sound of signed 16-bit samples, the channels of a frame side by
// side. Channels share it.

#include "morv/audio/IAudioBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {
class Sound;
}

namespace morv::audio {
class IAudioStream;
}

namespace morv::openfl {

class AudioBuffer : public audio::IAudioBuffer {
public:
    static constexpr const char* TOO_MANY_CHANNELS = "Only mono and stereo are supported";

    // Reads the stream to its end. More than two channels raise
    // TOO_MANY_CHANNELS before anything is read; the kit's errors (a sample
    // rate of 0 or less, a sound too long) pass on.
    explicit AudioBuffer(audio::IAudioStream& stream);

    int32_t numChannel() const override { return numChannel_; }
    int32_t numSamples() const override { return numSamples_; }
    int32_t sampleRate() const override { return sampleRate_; }
    const std::shared_ptr<kit::Sound>& sound() const { return sound_; }

    // numChannel x numSamples samples: each value v of the stream's frames,
    // in order, as int(32767 v) truncated toward zero. Values past that count
    // are dropped and missing ones are 0; a count of 0 or less channels or
    // frames gives no samples.
    static std::vector<int16_t> toSamples(audio::IAudioStream& stream, int32_t numChannel,
                                          int32_t numSamples);

private:
    int32_t numChannel_;
    int32_t numSamples_;
    int32_t sampleRate_;
    std::shared_ptr<kit::Sound> sound_;
};

} // namespace morv::openfl
