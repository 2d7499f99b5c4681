#pragma once

// SoundChannel: one play of a sound. It dispatches "soundComplete" once, on
// the main thread between frames, when the sound has played to its end; a
// stopped channel never does. While it plays the kit keeps it alive, so a
// listener may capture it by raw pointer.

#include "kit/EventDispatcher.h"
#include "kit/Mixer.h"

#include <memory>

namespace kit {

class Sound;
class SoundOutput;

class SoundChannel : public EventDispatcher {
public:
    // Milliseconds from the start of the sound to the point now playing.
    double position() const;
    // Falls silent at once; nothing happens for a channel that has ended.
    void stop();
    bool playing() const { return output_ != nullptr; }
    const Sound& sound() const { return *sound_; }
    // A number that tells this channel's play from every other.
    std::uint32_t serial() const { return voice_.serial; }

    // Made by SoundOutput only.
    struct Made {};
    SoundChannel(Made, SoundOutput& output, std::shared_ptr<const Sound> sound,
                 Mixer::VoiceId voice);

private:
    friend class SoundOutput;

    SoundOutput* output_;
    std::shared_ptr<const Sound> sound_;
    Mixer::VoiceId voice_;
    double endPosition_ = 0;
};

} // namespace kit
