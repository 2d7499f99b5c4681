/*
 * Serves frames given by the test, each a vector of channel values, through IAudioStream in order
 * from index 0. The channel and sample counts it reports default to the first frame's width and to
 * the number of frames. Either count can be overridden on its own, so a stream can claim counts
 * that disagree with its data. hasNext() and next() always go by the real frames.
 */
#pragma once

// A sample stream over frames given in the test, with the counts it claims
// (by default those of the frames).

#include "morv/audio/IAudioStream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace test {

class FrameStream : public morv::audio::IAudioStream {
public:
    // frames_ is declared before numChannels_ and numSamples_, so their initialisers read the
    // moved-in frames; reordering the fields would break this. An empty frame list claims 1
    // channel unless told otherwise.
    FrameStream(std::vector<std::vector<double>> frames, int32_t sampleRate = 44100,
                std::optional<int32_t> numChannels = std::nullopt,
                std::optional<int32_t> numSamples = std::nullopt)
        : frames_(std::move(frames)), sampleRate_(sampleRate),
          numChannels_(numChannels.value_or(
              frames_.empty() ? 1 : static_cast<int32_t>(frames_.front().size()))),
          numSamples_(numSamples.value_or(static_cast<int32_t>(frames_.size()))) {}

    // `count` frames of one value per channel.
    static FrameStream constant(int32_t count, int32_t channels, double value,
                                int32_t sampleRate = 44100) {
        // The channel count is passed explicitly, so a stream of zero frames still claims
        // `channels` rather than the empty-list default of 1.
        return FrameStream(std::vector<std::vector<double>>(
                               static_cast<size_t>(count),
                               std::vector<double>(static_cast<size_t>(channels), value)),
                           sampleRate, channels);
    }

    int32_t numChannels() const override { return numChannels_; }
    int32_t sampleRate() const override { return sampleRate_; }
    int32_t numSamples() const override { return numSamples_; }
    bool hasNext() const override { return next_ < frames_.size(); }
    // Call only while hasNext() is true; the frame's first field is its position in the stream.
    morv::audio::AudioFrame next() override {
        morv::audio::AudioFrame frame{static_cast<int32_t>(next_), frames_[next_]};
        ++next_;
        return frame;
    }

private:
    std::vector<std::vector<double>> frames_;
    int32_t sampleRate_;
    int32_t numChannels_;
    int32_t numSamples_;
    size_t next_ = 0;
};

} // namespace test
