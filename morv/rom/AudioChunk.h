#pragma once

// AudioChunk (kind 6): channels (u8), rate (s32), bitsPerSample (u8),
// byteCount S (s32), then S bytes of interleaved signed samples.

#include "morv/audio/AudioData.h"
#include "morv/rom/AssetBudget.h"
#include "morv/rom/RomChunk.h"

namespace morv::rom {

class AudioChunk : public RomChunk {
public:
    AudioChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(AUDIO, std::move(name), std::move(data)) {}

    // A sample block cut short raises the byte reader's end-of-input error,
    // a negative byte count its out-of-bounds error. The samples are charged
    // to budget.
    std::shared_ptr<audio::AudioData> getAudio(AssetBudget& budget) const;
    std::shared_ptr<audio::AudioData> getAudio() const {
        AssetBudget own;
        return getAudio(own);
    }

    // Channels and width must fit a byte ("Overflow"); more sample bytes than
    // the count holds raise "Too many samples in sound N (B bytes, at most
    // 2147483647)".
    static AudioChunk encode(std::string name, const audio::AudioData& audio);
};

} // namespace morv::rom
