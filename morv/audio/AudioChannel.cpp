#include "morv/audio/AudioChannel.h"

namespace morv::audio {

bool AudioChannel::isEnded() {
    return false;
}

bool AudioChannel::isPlaying() {
    return false;
}

void AudioChannel::pause() {}

void AudioChannel::resume() {}

void AudioChannel::start() {}

void AudioChannel::stop() {
    // The mixer's listener lets go of the channel during this emit.
    std::shared_ptr<AudioChannel> keep = weak_from_this().lock();
    emit(AudioEvent::ENDED);
}

} // namespace morv::audio
