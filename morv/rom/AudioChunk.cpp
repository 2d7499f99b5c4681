/*
 * Reads and writes a sound chunk's payload. getAudio reads the header and checks that the sample
 * bytes are present. It then charges the raw bytes together with convertedBytes' estimate of the
 * start-up copies, and only after that copies the samples out.
 */
#include "morv/rom/AudioChunk.h"

#include <algorithm>
#include <limits>
#include <string>

namespace morv::rom {

std::shared_ptr<audio::AudioData> AudioChunk::getAudio(AssetBudget& budget) const {
    tools::ByteReader input(*data, PAYLOAD);
    const int32_t channels = input.readByte("the channel count");
    const int32_t rate = input.readInt32("the rate");
    const int32_t bitsPerSample = input.readByte("the sample width");
    const int32_t byteCount = input.readInt32("the sample byte count");
    // Checked before charging, so a count longer than the payload fails as missing input rather
    // than as an over-budget charge.
    input.require(byteCount, "the samples");
    const int32_t frames =
        audio::AudioData::lengthOf(channels, bitsPerSample, static_cast<size_t>(byteCount));
    const int64_t converted = convertedBytes(channels, rate, frames);
    budget.charge(byteCount + converted, "the sound, at " + std::to_string(rate) + " Hz, takes " +
                                             std::to_string(converted) +
                                             " bytes once converted to " +
                                             std::to_string(RomLimits::SOUND_OUTPUT_RATE) + " Hz");
    // The copy is made only after the charge succeeds, so a refused sound allocates nothing.
    auto samples = std::make_shared<tools::Bytes>(input.readBytes(byteCount));
    return std::make_shared<audio::AudioData>(channels, rate, bitsPerSample, std::move(samples));
}

int64_t AudioChunk::convertedBytes(int32_t channels, int32_t rate, int32_t frames) {
    if (frames <= 0) {
        // A sound with no frames costs only the fixed SOUND_BYTES.
        return RomLimits::SOUND_BYTES;
    }
    // Frames come only with a channel at least; more than two are refused
    // before the copy is made.
    const int64_t copy = int64_t{frames} * 2 * std::min(channels, 2);
    // Rounded up: at least what any resampler makes.
    const int64_t played =
        rate > 0 ? (int64_t{frames} * RomLimits::SOUND_OUTPUT_RATE + rate - 1) / rate : 0;
    return copy + played * RomLimits::SOUND_OUTPUT_FRAME_BYTES + RomLimits::SOUND_BYTES;
}

AudioChunk AudioChunk::encode(std::string name, const audio::AudioData& audio) {
    const tools::Bytes& samples = *audio.data();
    // Checked before the size is narrowed to the int32 count written below.
    requireAtMost(samples.size(), std::numeric_limits<int32_t>::max(), "Too many samples",
                  "sound " + name, " bytes");
    tools::ByteWriter output;
    output.writeByte(audio.channels());
    output.writeInt32(audio.rate());
    output.writeByte(audio.bps());
    output.writeInt32(static_cast<int32_t>(samples.size()));
    output.writeBytes(samples);
    return AudioChunk(std::move(name), std::make_shared<tools::Bytes>(output.take()));
}

} // namespace morv::rom
