#pragma once

// AudioChannel: one sound being played, announcing its end with ENDED. The
// base plays nothing; the backend overrides every operation, and its stop()
// ends with the base stop() so that every stop reaches the listeners.
//
// Channels are shared (the mixer keeps the ones it started, the caller of
// play() may keep its own): create them with std::make_shared. A listener that
// drops the last other reference during stop() does not destroy the channel
// under the emit, but the caller of stop() must itself hold a reference if it
// touches the channel afterwards.

#include "morv/audio/AudioEvent.h"
#include "morv/events/Emitter.h"

#include <memory>

namespace morv::audio {

class AudioChannel : public events::Emitter<AudioEvent>,
                     public std::enable_shared_from_this<AudioChannel> {
public:
    AudioChannel() = default;

    virtual bool isEnded();
    virtual bool isPlaying();
    virtual void pause();
    virtual void resume();
    virtual void start();
    virtual void stop();
};

} // namespace morv::audio
