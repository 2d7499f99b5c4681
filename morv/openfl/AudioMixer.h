#pragma once

// AudioMixer: the console's and every state's mixer on the platform layer;
// all it adds is the creation of kit-backed channels.

#include "morv/audio/AudioMixer.h"

namespace morv::openfl {

class AudioMixer : public audio::AudioMixer {
public:
    // A buffer made by another backend counts as none: the channel ends when
    // started.
    std::shared_ptr<audio::AudioChannel>
    createAudioChannel(std::shared_ptr<audio::IAudioBuffer> buffer, bool loop) override;
};

} // namespace morv::openfl
