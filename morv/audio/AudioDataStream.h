#pragma once

// AudioDataStream: walks an AudioData one frame at a time. It keeps its own
// copy of the data's description, so it stays valid on its own and any number
// of streams over one sound may be read in any interleaving.

#include "morv/audio/AudioData.h"
#include "morv/audio/IAudioStream.h"

namespace morv::audio {

class AudioDataStream : public IAudioStream {
public:
    explicit AudioDataStream(AudioData data);

    int32_t numChannels() const override { return numChannels_; }
    int32_t sampleRate() const override { return sampleRate_; }
    int32_t numSamples() const override { return numSamples_; }
    bool hasNext() const override { return pos_ < data_.length(); }
    // Past the last frame it raises the byte reader's end-of-input error
    // (for every supported width).
    AudioFrame next() override;

private:
    int32_t numChannels_;
    int32_t sampleRate_;
    int32_t numSamples_;
    int32_t pos_ = 0;
    AudioData data_;
};

} // namespace morv::audio
