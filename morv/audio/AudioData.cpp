/*
 * Holds a sound's format and sample block and reads single samples by computing their byte offset
 * in the interleaved block. lengthOf derives whole frames from a byte count, and iterator() wraps
 * a copy of this data in a stream.
 */
#include "morv/audio/AudioData.h"

#include "morv/Arith.h"
#include "morv/audio/AudioDataStream.h"

namespace morv::audio {

namespace {

constexpr const char* SAMPLE = "a sample";

} // namespace

AudioData::AudioData(int32_t channels, int32_t rate, int32_t bps,
                     std::shared_ptr<tools::Bytes> data)
    : channels_(channels), rate_(rate), bps_(bps), bytesPerSample_(toInt(bps * 0.125)), length_(0),
      data_(data ? std::move(data) : std::make_shared<tools::Bytes>()) {
    // This runs after data_ is set, so a null block has already become an empty one.
    length_ = lengthOf(channels_, bps_, data_->size());
}

int32_t AudioData::lengthOf(int32_t channels, int32_t bps, size_t bytes) {
    const int32_t bytesPerSample = toInt(bps * 0.125);
    // Without channels or whole bytes per sample there are no frames (the
    // division would not be finite).
    if (channels == 0 || bytesPerSample == 0) {
        return 0;
    }
    // Example: 1000 bytes of stereo 16-bit data give 1000 / 2 / 2 = 250 frames.
    return toInt(static_cast<double>(bytes) / channels / bytesPerSample);
}

int32_t AudioData::getSampleInt(int32_t channel, int32_t index) const {
    // 32-bit arithmetic, wrapping as the stored format's integers do.
    const uint32_t position = (static_cast<uint32_t>(channel) +
                               static_cast<uint32_t>(index) * static_cast<uint32_t>(channels_)) *
                              static_cast<uint32_t>(bytesPerSample_);
    tools::ByteReader input(*data_);
    input.setPosition(static_cast<int32_t>(position));
    // The width picks the reader; any other width returns 0 without reading.
    switch (bps_) {
    case 8:
        return input.readInt8(SAMPLE);
    case 16:
        return input.readInt16(SAMPLE);
    case 24:
        return input.readInt24(SAMPLE);
    case 32:
        return input.readInt32(SAMPLE);
    default:
        return 0;
    }
}

double AudioData::getSampleFloat(int32_t channel, int32_t index) const {
    const double sample = getSampleInt(channel, index);
    switch (bps_) {
    case 8:
        // Example: a 16-bit sample of -32768 becomes -1.0, and 16384 becomes 0.5.
        return sample * 0x1p-7;
    case 16:
        return sample * 0x1p-15;
    case 24:
        return sample * 0x1p-23;
    case 32:
        return sample * 0x1p-31;
    default:
        return 0.0;
    }
}

AudioDataStream AudioData::iterator() const {
    return AudioDataStream(*this);
}

} // namespace morv::audio
