#pragma once

// AudioData: one sound's samples as the cartridge stores them: interleaved
// frames of signed little-endian samples of bps bits (8-bit ones signed too),
// read on demand as integers or as values in -1..1. Immutable once built;
// copies share the sample block.

#include "morv/tools/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace morv::audio {

class AudioDataStream;

class AudioData {
public:
    // A null block counts as empty. Widths other than 8, 16, 24 and 32 read
    // as silence.
    AudioData(int32_t channels, int32_t rate, int32_t bps, std::shared_ptr<tools::Bytes> data);

    int32_t channels() const { return channels_; }
    int32_t rate() const { return rate_; }
    int32_t bps() const { return bps_; }
    // Whole frames in the block; a trailing partial frame does not count.
    int32_t length() const { return length_; }
    // The length of a block of that many bytes, before there is one.
    static int32_t lengthOf(int32_t channels, int32_t bps, size_t bytes);
    const std::shared_ptr<tools::Bytes>& data() const { return data_; }

    // The sample of channel in frame index. A position past the block raises
    // the byte reader's end-of-input error; a negative one reads from 0.
    int32_t getSampleInt(int32_t channel, int32_t index) const;
    // The same sample scaled by 2^-(bps-1): the most negative sample is -1.
    double getSampleFloat(int32_t channel, int32_t index) const;

    // A new stream at frame 0 that shares this data.
    AudioDataStream iterator() const;

private:
    int32_t channels_;
    int32_t rate_;
    int32_t bps_;
    int32_t bytesPerSample_;
    int32_t length_;
    std::shared_ptr<tools::Bytes> data_;
};

} // namespace morv::audio
