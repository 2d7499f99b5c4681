/*
 * Copies the data's channel count, rate and frame count at construction. Each next() builds the
 * frame at pos_ from every channel's scaled sample, then advances.
 */
#include "morv/audio/AudioDataStream.h"

namespace morv::audio {

AudioDataStream::AudioDataStream(AudioData data)
    : numChannels_(data.channels()), sampleRate_(data.rate()), numSamples_(data.length()),
      data_(std::move(data)) {}

AudioFrame AudioDataStream::next() {
    AudioFrame frame;
    frame.key = pos_;
    for (int32_t c = 0; c < data_.channels(); ++c) {
        frame.value.push_back(data_.getSampleFloat(c, pos_));
    }
    ++pos_;
    return frame;
}

} // namespace morv::audio
