/*
 * Plays buffers from the shared cache through the backend's createAudioChannel, keeps each started
 * channel in playing_ until it emits, and pauses or resumes those channels as a group. Listeners
 * reach the mixer only through self_, which the mixer alone owns, so once the mixer is destroyed
 * their weak link expires and they do nothing.
 */
#include "morv/audio/AudioMixer.h"

#include "morv/Error.h"
#include "morv/Trace.h"
#include "morv/audio/AudioBufferCache.h"
#include "morv/audio/AudioChannel.h"

#include <algorithm>

namespace morv::audio {

AudioMixer::AudioMixer() : self_(std::make_shared<AudioMixer*>(this)) {}

AudioMixer::~AudioMixer() = default;

std::shared_ptr<AudioChannel> AudioMixer::play(const std::optional<std::string>& id,
                                               std::shared_ptr<IAudioBuffer> buffer, bool loop) {
    if (id) {
        // An id replaces any given buffer, with null when no cache is set or the id is absent.
        buffer = audioBufferCache != nullptr ? audioBufferCache->get(*id) : nullptr;
    }
    if (!buffer) {
        trace("morv/audio/AudioMixer", 37, id.value_or("null") + " - no such audio buffer");
        return nullptr;
    }
    std::shared_ptr<AudioChannel> channel = createAudioChannel(std::move(buffer), loop);
    if (!channel) {
        throw Error(NO_CHANNEL);
    }
    playing_.push_back(channel);
    // The listener captures a weak link and a raw key rather than the channel, so the channel does
    // not keep itself alive through its own listener.
    std::weak_ptr<AudioMixer*> link = self_;
    AudioChannel* key = channel.get();
    channel->listen([link, key](const AudioEvent&) {
        std::shared_ptr<AudioMixer*> mixer = link.lock();
        if (!mixer) {
            return;
        }
        auto& playing = (*mixer)->playing_;
        auto it = std::find_if(playing.begin(), playing.end(),
                               [key](const auto& c) { return c.get() == key; });
        if (it != playing.end()) {
            playing.erase(it);
        }
    });
    // The listener is installed before start(), so an event sent during start() still removes the
    // channel.
    channel->start();
    return channel;
}

void AudioMixer::pause() {
    for (size_t i = 0; i < playing_.size(); ++i) {
        std::shared_ptr<AudioChannel> channel = playing_[i];
        if (channel->isPlaying()) {
            channel->pause();
            pausedChannels_.push_back(std::move(channel));
        }
    }
}

void AudioMixer::resume() {
    // Only channels that were playing at pause() are resumed, and the list is then emptied.
    for (size_t i = 0; i < pausedChannels_.size(); ++i) {
        std::shared_ptr<AudioChannel> channel = pausedChannels_[i];
        channel->resume();
    }
    pausedChannels_.clear();
}

void AudioMixer::updateCache(bool force) {
    if (audioBufferCache != nullptr) {
        audioBufferCache->update(force);
    }
}

std::shared_ptr<AudioChannel> AudioMixer::createAudioChannel(std::shared_ptr<IAudioBuffer>, bool) {
    return nullptr;
}

} // namespace morv::audio
