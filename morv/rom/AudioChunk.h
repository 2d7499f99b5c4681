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
    // a negative byte count its out-of-bounds error. The samples and what
    // start-up converts them to (convertedBytes) are charged to budget before
    // either exists.
    std::shared_ptr<audio::AudioData> getAudio(AssetBudget& budget) const;
    std::shared_ptr<audio::AudioData> getAudio() const {
        AssetBudget own;
        return getAudio(own);
    }

    // Channels and width must fit a byte ("Overflow"); more sample bytes than
    // the count holds raise "Too many samples in sound N (B bytes, at most
    // 2147483647)".
    static AudioChunk encode(std::string name, const audio::AudioData& audio);

    // What start-up makes of a sound of that many frames for the console's
    // output, as RomLimits states it: the frames resampled to
    // SOUND_OUTPUT_RATE (none at a rate of 0 or less, which no output plays),
    // the 16-bit copy of at most two channels they are made from, and
    // SOUND_BYTES.
    static int64_t convertedBytes(int32_t channels, int32_t rate, int32_t frames);
};

} // namespace morv::rom
