#include "morv/openfl/AudioBuffer.h"

#include "morv/Arith.h"
#include "morv/Error.h"
#include "morv/audio/IAudioStream.h"
#include "morv/rom/RomLimits.h"

#include "kit/Sound.h"

namespace morv::openfl {

// The cartridge reader charges every sound what it becomes here, before the
// console starts: the kit's output must fit the format it charges at.
static_assert(kit::Pcm::RATE <= rom::RomLimits::SOUND_OUTPUT_RATE);
static_assert(kit::Pcm::CHANNELS * sizeof(int16_t) <= rom::RomLimits::SOUND_OUTPUT_FRAME_BYTES);

AudioBuffer::AudioBuffer(audio::IAudioStream& stream)
    : numChannel_(stream.numChannels()), numSamples_(stream.numSamples()),
      sampleRate_(stream.sampleRate()) {
    if (numChannel_ > 2) {
        throw Error(TOO_MANY_CHANNELS);
    }
    const std::vector<int16_t> samples = toSamples(stream, numChannel_, numSamples_);
    // A sound without channels has no samples; the kit takes it as an empty
    // mono sound, which ends as soon as it starts.
    sound_ = kit::Sound::fromPCM(samples, numChannel_ == 2 ? 2 : 1, sampleRate_);
}

std::vector<int16_t> AudioBuffer::toSamples(audio::IAudioStream& stream, int32_t numChannel,
                                            int32_t numSamples) {
    const int64_t count =
        numChannel > 0 && numSamples > 0 ? int64_t{numChannel} * int64_t{numSamples} : 0;
    std::vector<int16_t> samples(static_cast<size_t>(count));
    size_t next = 0;
    while (stream.hasNext()) {
        const audio::AudioFrame frame = stream.next();
        for (double value : frame.value) {
            if (next < samples.size()) {
                samples[next] = static_cast<int16_t>(toInt(32767 * value));
            }
            ++next;
        }
    }
    return samples;
}

} // namespace morv::openfl
