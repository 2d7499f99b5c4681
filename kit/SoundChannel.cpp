/*
 * Forwards a channel's position and stop to its SoundOutput while it plays; once output_ is
 * cleared, the end position recorded at finishing answers instead.
 */
#include "kit/SoundChannel.h"

#include "kit/SoundOutput.h"

namespace kit {

SoundChannel::SoundChannel(Made, SoundOutput& output, std::shared_ptr<const Sound> sound,
                           Mixer::VoiceId voice)
    : output_(&output), sound_(std::move(sound)), voice_(voice) {}

double SoundChannel::position() const {
    return output_ != nullptr ? output_->position(*this) : endPosition_;
}

void SoundChannel::stop() {
    if (output_ != nullptr) {
        output_->stop(*this);
    }
}

} // namespace kit
