#include "morv/openfl/AudioChannel.h"

#include "morv/openfl/AudioBuffer.h"

#include "kit/Event.h"
#include "kit/Sound.h"
#include "kit/SoundChannel.h"

namespace morv::openfl {

AudioChannel::AudioChannel(std::shared_ptr<AudioBuffer> buffer, bool loop)
    : loop_(loop), buffer_(std::move(buffer)) {}

AudioChannel::~AudioChannel() {
    if (channel_) {
        const std::shared_ptr<kit::SoundChannel> channel = channel_;
        release();
        channel->stop();
    }
}

void AudioChannel::play() {
    release();
    channel_ = buffer_ && buffer_->sound() ? buffer_->sound()->play(position_) : nullptr;
    if (!channel_) {
        // Refused by the kit: nothing will ever complete, so end now.
        stop();
        return;
    }
    // The kit keeps its channel alive while it plays, and release() takes
    // the listener off before this channel goes.
    completion_ = channel_->addEventListener(kit::Event::SOUND_COMPLETE,
                                             [this](const kit::Event&) { onSoundComplete(); });
    playing_ = true;
    ended_ = false;
}

void AudioChannel::pause() {
    playing_ = false;
    if (!channel_) {
        return;
    }
    position_ = channel_->position();
    const std::shared_ptr<kit::SoundChannel> channel = channel_;
    release();
    channel->stop();
}

void AudioChannel::stop() {
    playing_ = false;
    ended_ = true;
    audio::AudioChannel::stop();
}

void AudioChannel::onSoundComplete() {
    // ENDED makes the mixer let go of this channel.
    const std::shared_ptr<audio::AudioChannel> keep = weak_from_this().lock();
    release();
    if (loop_) {
        position_ = 0;
        play();
    } else {
        stop();
    }
}

void AudioChannel::release() {
    if (channel_) {
        channel_->removeEventListener(kit::Event::SOUND_COMPLETE, completion_);
        channel_.reset();
    }
}

} // namespace morv::openfl
