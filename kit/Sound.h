#pragma once

// Sound: PCM samples ready to play, converted to the output format once, when
// the sound is made. Each play starts a new channel.

#include "kit/Resampler.h"
#include "kit/SoundChannel.h"

#include <cstdint>
#include <memory>
#include <span>

namespace kit {

class Sound : public std::enable_shared_from_this<Sound> {
public:
    // The longest sound the kit takes, in output frames (five minutes).
    static constexpr std::int64_t MAX_FRAMES = std::int64_t{Pcm::RATE} * 300;

    // A sound from interleaved signed 16-bit samples of numChannels channels
    // (frames = samples.size() / numChannels) at sampleRate frames per second.
    // Raises kit::Error for a channel count other than 1 or 2, a rate of 0 or
    // less, or a sound longer than MAX_FRAMES once converted.
    static std::shared_ptr<Sound> fromPCM(std::span<const std::int16_t> samples, int numChannels,
                                          int sampleRate);

    int numChannels() const { return numChannels_; }
    int sampleRate() const { return sampleRate_; }
    // Frames of the samples given, at their own rate.
    std::int64_t numFrames() const { return numFrames_; }
    // Milliseconds from start to end.
    double length() const;

    // Plays once from startTime milliseconds into the sound (the fraction of a
    // millisecond is dropped); null when MAX_VOICES channels already play.
    std::shared_ptr<SoundChannel> play(double startTime = 0) const;

    const std::shared_ptr<const Pcm>& pcm() const { return pcm_; }

    // Made by fromPCM only.
    struct Made {};
    Sound(Made, std::shared_ptr<const Pcm> pcm, int numChannels, int sampleRate,
          std::int64_t numFrames);

private:
    std::shared_ptr<const Pcm> pcm_;
    int numChannels_;
    int sampleRate_;
    std::int64_t numFrames_;
};

} // namespace kit
