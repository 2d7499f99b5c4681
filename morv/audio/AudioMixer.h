#pragma once

// AudioMixer: plays named sounds of the sound buffer cache and keeps the
// channels it started until each sends its first event, so that a state's
// sounds can be paused and resumed together. It does no mixing of its own:
// each channel plays by itself. The backend derives it to create its
// channels.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morv::audio {

class AudioBufferCache;
class AudioChannel;
class IAudioBuffer;

class AudioMixer {
public:
    AudioMixer();
    virtual ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // With an id the cache's buffer for it is played (a buffer passed beside
    // it is ignored); only a null id plays `buffer`. Nothing to play writes
    // the trace line "<id> - no such audio buffer" and gives null. A
    // createAudioChannel that gives nothing raises NO_CHANNEL.
    std::shared_ptr<AudioChannel> play(const std::optional<std::string>& id,
                                       std::shared_ptr<IAudioBuffer> buffer = nullptr,
                                       bool loop = false);
    // Pauses the channels playing now and remembers them for resume().
    void pause();
    void resume();
    void updateCache(bool force);

    virtual std::shared_ptr<AudioChannel> createAudioChannel(std::shared_ptr<IAudioBuffer> buffer,
                                                             bool loop);

    const std::vector<std::shared_ptr<AudioChannel>>& playing() const { return playing_; }
    const std::vector<std::shared_ptr<AudioChannel>>& pausedChannels() const {
        return pausedChannels_;
    }

    // Observed: the console owns the one cache every mixer shares.
    AudioBufferCache* audioBufferCache = nullptr;

    static constexpr const char* NO_CHANNEL = "AudioMixer created no audio channel";

private:
    std::vector<std::shared_ptr<AudioChannel>> playing_;
    std::vector<std::shared_ptr<AudioChannel>> pausedChannels_;
    // Channels outlive their mixer when their owners keep them; their
    // listeners reach the mixer only through this link, cut by the destructor.
    std::shared_ptr<AudioMixer*> self_;
};

} // namespace morv::audio
