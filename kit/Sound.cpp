/*
 * Validates raw samples, converts them once to the output format, and wraps them in a shared Sound
 * that plays by handing itself to the backend's sound output.
 */
#include "kit/Sound.h"

#include "kit/Backend.h"
#include "kit/Error.h"

#include <cmath>
#include <string>

namespace kit {

std::shared_ptr<Sound> Sound::fromPCM(std::span<const std::int16_t> samples, int numChannels,
                                      int sampleRate) {
    if (numChannels < 1 || numChannels > 2) {
        throw Error("Only mono and stereo sounds are supported, not " +
                    std::to_string(numChannels) + " channels");
    }
    if (sampleRate <= 0) {
        throw Error("Invalid sample rate " + std::to_string(sampleRate));
    }
    // A trailing partial frame is dropped: 5 stereo samples give 2 frames, and first keeps 4
    // samples.
    const auto frames = static_cast<std::int64_t>(samples.size()) / numChannels;
    // The limit applies to the converted length, so a low-rate sound is checked at its 44100 Hz
    // size.
    if (convertedFrames(frames, sampleRate) > MAX_FRAMES) {
        throw Error("Sound too long: " + std::to_string(frames) + " frames at " +
                    std::to_string(sampleRate) + " Hz");
    }
    auto pcm = std::make_shared<const Pcm>(toOutputFormat(
        samples.first(static_cast<std::size_t>(frames * numChannels)), numChannels, sampleRate));
    return std::make_shared<Sound>(Made{}, std::move(pcm), numChannels, sampleRate, frames);
}

Sound::Sound(Made, std::shared_ptr<const Pcm> pcm, int numChannels, int sampleRate,
             std::int64_t numFrames)
    : pcm_(std::move(pcm)), numChannels_(numChannels), sampleRate_(sampleRate),
      numFrames_(numFrames) {}

double Sound::length() const {
    // Milliseconds of the converted sound, not of numFrames_: 22050 output frames give 500.
    return static_cast<double>(pcm_->frames()) * 1000.0 / Pcm::RATE;
}

std::shared_ptr<SoundChannel> Sound::play(double startTime) const {
    // shared_from_this needs this Sound owned by a shared_ptr, as fromPCM makes it.
    return Backend::current().soundOutput().play(shared_from_this(), startTime);
}

} // namespace kit
