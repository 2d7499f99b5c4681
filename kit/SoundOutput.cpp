/*
 * Runs the main-thread side of playback. play takes a voice from the mixer under the backend's
 * audio lock and files the new channel in channels_ at the voice's slot. stop and
 * deliverCompletions take channels out of that array, and finish records a channel's end position
 * and clears its output pointer so it answers on its own. Ended voices pass from the mixer into
 * finished_, then into the completed_ queue, then to listeners one at a time. Every start,
 * refusal, stop and completion is reported to the backend as a SoundEvent.
 */
#include "kit/SoundOutput.h"

#include "kit/Backend.h"

#include <cmath>

namespace kit {

namespace {

// Output frames to milliseconds at Pcm::RATE; a count equal to Pcm::RATE gives 1000 ms.
double framesToMs(std::int64_t frames) {
    return static_cast<double>(frames) * 1000.0 / Pcm::RATE;
}

// The backend's audio lock for one scope.
class AudioLock {
public:
    explicit AudioLock(Backend& backend) : backend_(backend) { backend_.lockAudio(); }
    ~AudioLock() { backend_.unlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    Backend& backend_;
};

} // namespace

SoundOutput::~SoundOutput() {
    // The backend has closed its device by now: no lock is needed, and none
    // may be asked of a backend that is being destroyed.
    for (auto& channel : channels_) {
        if (channel) {
            // Records the last mixer position so position() can still answer after the output is
            // gone.
            channel->endPosition_ = framesToMs(mixer_.position(channel->voice_));
            channel->output_ = nullptr;
        }
    }
    for (auto& channel : completed_) {
        channel->output_ = nullptr;
    }
}

std::shared_ptr<SoundChannel> SoundOutput::play(std::shared_ptr<const Sound> sound,
                                                double startTime) {
    // Negative, NaN or infinite start times play from 0, and fractions are dropped, so 1500.7
    // becomes 1500 ms.
    const double ms = std::isfinite(startTime) && startTime > 0 ? std::floor(startTime) : 0.0;
    // The cap bounds the product before the cast to int64; 1500 ms becomes 1.5 times Pcm::RATE
    // frames.
    const auto startFrame = static_cast<std::int64_t>(std::min(ms, 1e12) * Pcm::RATE / 1000.0);
    Mixer::VoiceId voice;
    {
        AudioLock lock(backend_);
        voice = mixer_.start(sound->pcm(), startFrame);
    }
    // An invalid voice means the mixer refused the play: the refusal is reported with serial 0 and
    // no channel is made.
    if (!voice.valid()) {
        backend_.soundEvent(SoundEvent{SoundEvent::Kind::REFUSED, sound.get(), 0, ms});
        return nullptr;
    }
    auto channel = std::make_shared<SoundChannel>(SoundChannel::Made{}, *this, sound, voice);
    // The voice's slot indexes channels_, which keeps the channel alive while it plays.
    channels_[static_cast<std::size_t>(voice.slot)] = channel;
    backend_.soundEvent(
        SoundEvent{SoundEvent::Kind::STARTED, sound.get(), voice.serial, position(*channel)});
    return channel;
}

void SoundOutput::stop(SoundChannel& channel) {
    // A channel that has already finished, or that another output made, is left alone.
    if (channel.output_ != this) {
        return;
    }
    std::int64_t frame = 0;
    {
        AudioLock lock(backend_);
        // The position is read before the stop, so the STOPPED event and the end position give
        // where the channel stood.
        frame = mixer_.position(channel.voice_);
        mixer_.stop(channel.voice_);
    }
    // Keeps the channel alive until this call is done with it.
    std::shared_ptr<SoundChannel> keep;
    auto& slot = channels_[static_cast<std::size_t>(channel.voice_.slot)];
    // After a completion this slot may hold a newer channel, so it is emptied only when it still
    // points here.
    if (slot.get() == &channel) {
        keep = std::move(slot);
        slot.reset();
    }
    // A channel whose end is queued but not yet delivered ends here instead.
    for (auto it = completed_.begin(); it != completed_.end(); ++it) {
        if (it->get() == &channel) {
            keep = std::move(*it);
            completed_.erase(it);
            break;
        }
    }
    const double at = frame >= 0 ? framesToMs(frame) : channel.sound().length();
    finish(channel, at);
    backend_.soundEvent(
        SoundEvent{SoundEvent::Kind::STOPPED, &channel.sound(), channel.serial(), at});
}

double SoundOutput::position(const SoundChannel& channel) const {
    std::int64_t frame = 0;
    {
        AudioLock lock(backend_);
        frame = mixer_.position(channel.voice_);
    }
    // A voice handed back by the mixer has reached its end.
    return frame >= 0 ? framesToMs(frame) : channel.sound().length();
}

void SoundOutput::deliverCompletions() {
    {
        AudioLock lock(backend_);
        // finished_ is kept between calls and cleared here; only the take from the mixer runs
        // under the lock, not the listeners.
        finished_.clear();
        mixer_.takeFinished(finished_);
    }
    for (const Mixer::VoiceId& voice : finished_) {
        auto& slot = channels_[static_cast<std::size_t>(voice.slot)];
        // The whole VoiceId must equal the slot channel's, so a voice whose slot now holds another
        // channel, or none, is skipped.
        if (slot && slot->voice_ == voice) {
            completed_.push_back(std::move(slot));
            slot.reset();
        }
    }
    // One at a time, so that a listener that raises leaves the rest queued.
    while (!completed_.empty()) {
        // The channel is popped before finish and dispatch, so a listener that stops or starts
        // channels sees the queue without it.
        std::shared_ptr<SoundChannel> channel = std::move(completed_.front());
        completed_.pop_front();
        const double at = channel->sound().length();
        finish(*channel, at);
        backend_.soundEvent(
            SoundEvent{SoundEvent::Kind::COMPLETED, &channel->sound(), channel->serial(), at});
        // Dispatched after finish, so listeners see playing() false and position() at the sound's
        // length.
        channel->dispatchEvent(Event(Event::SOUND_COMPLETE));
    }
}

void SoundOutput::finish(SoundChannel& channel, double position) {
    channel.endPosition_ = position;
    channel.output_ = nullptr;
}

void SoundOutput::advance(std::int64_t frames) {
    constexpr int CHUNK = 1024;
    std::int16_t scratch[CHUNK * Pcm::CHANNELS];
    // The lock is held across every chunk; 2500 frames mix as 1024, 1024 and 452, into one stack
    // buffer that is discarded.
    AudioLock lock(backend_);
    while (frames > 0) {
        const auto n = static_cast<int>(std::min<std::int64_t>(frames, CHUNK));
        mixer_.mix(scratch, n);
        frames -= n;
    }
}

// Counts filled slots: channels still playing and not yet taken for completion.
int SoundOutput::playingChannels() const {
    int count = 0;
    for (const auto& channel : channels_) {
        count += channel ? 1 : 0;
    }
    return count;
}

} // namespace kit
