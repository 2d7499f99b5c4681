/*
 * Builds each channel from the buffer cast down to this backend's AudioBuffer; a failed cast hands
 * the channel null.
 */
#include "morv/openfl/AudioMixer.h"

#include "morv/openfl/AudioBuffer.h"
#include "morv/openfl/AudioChannel.h"

namespace morv::openfl {

std::shared_ptr<audio::AudioChannel>
AudioMixer::createAudioChannel(std::shared_ptr<audio::IAudioBuffer> buffer, bool loop) {
    return std::make_shared<AudioChannel>(std::dynamic_pointer_cast<AudioBuffer>(buffer), loop);
}

} // namespace morv::openfl
