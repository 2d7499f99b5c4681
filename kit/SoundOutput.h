#pragma once

// SoundOutput: the main thread's side of the mixer, owned by the backend. It
// starts and stops channels under the backend's audio lock, keeps the playing
// channels alive, and between frames takes the voices that ended from the
// mixer and dispatches their channels' "soundComplete". The audio callback (or
// the headless clock) only calls mixer().mix.

#include "kit/Mixer.h"
#include "kit/Sound.h"
#include "kit/SoundChannel.h"

#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace kit {

class Backend;

// What the backend may observe of the sounds (the headless backend logs it).
struct SoundEvent {
    enum class Kind { STARTED, REFUSED, STOPPED, COMPLETED };

    Kind kind;
    const Sound* sound;
    // The channel's serial; 0 for a refused play.
    std::uint32_t channel;
    // Milliseconds into the sound.
    double position;
};

class SoundOutput {
public:
    explicit SoundOutput(Backend& backend) : backend_(backend) {}
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;
    ~SoundOutput();

    std::shared_ptr<SoundChannel> play(std::shared_ptr<const Sound> sound, double startTime);
    void stop(SoundChannel& channel);
    double position(const SoundChannel& channel) const;

    // Main thread, between frames.
    void deliverCompletions();

    // Mixes frames output frames and drops them: the clock of a backend
    // without a sound device. Takes the audio lock.
    void advance(std::int64_t frames);

    // The mixer itself, for the audio callback, which holds the device's lock.
    Mixer& mixer() { return mixer_; }

    int playingChannels() const;

private:
    void finish(SoundChannel& channel, double position);

    Backend& backend_;
    Mixer mixer_;
    std::array<std::shared_ptr<SoundChannel>, Mixer::MAX_VOICES> channels_{};
    std::deque<std::shared_ptr<SoundChannel>> completed_;
    std::vector<Mixer::VoiceId> finished_;
};

} // namespace kit
