#include "morv/rom/AudioChunk.h"

#include <limits>
#include <string>

namespace morv::rom {

std::shared_ptr<audio::AudioData> AudioChunk::getAudio(AssetBudget& budget) const {
    tools::ByteReader input(*data);
    const int32_t channels = input.readByte();
    const int32_t rate = input.readInt32();
    const int32_t bitsPerSample = input.readByte();
    const int32_t byteCount = input.readInt32();
    input.require(byteCount);
    budget.charge(byteCount);
    auto samples = std::make_shared<tools::Bytes>(input.readBytes(byteCount));
    return std::make_shared<audio::AudioData>(channels, rate, bitsPerSample, std::move(samples));
}

AudioChunk AudioChunk::encode(std::string name, const audio::AudioData& audio) {
    const tools::Bytes& samples = *audio.data();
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
