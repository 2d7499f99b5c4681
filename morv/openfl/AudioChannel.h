#pragma once

// AudioChannel: plays one buffer's sound on a kit channel. Pausing remembers
// the position and stops the kit channel; resuming plays from there on a new
// one. At the sound's end a looping channel starts again from 0, any other
// stops and sends ENDED. The kit plays at most 32 sounds at once: a channel
// the kit refuses has nothing to play or pause, so it ends at once (ENDED,
// and the mixer lets go of it); pausing it later keeps its position. A
// channel counts as ended from its ENDED until a start or resume plays it again.
//
// Made with std::make_shared (the mixer does), like every channel.

#include "morv/audio/AudioChannel.h"

#include "kit/EventDispatcher.h"

#include <memory>

namespace kit {
class SoundChannel;
}

namespace morv::openfl {

class AudioBuffer;

class AudioChannel : public audio::AudioChannel {
public:
    // A null buffer has nothing to play: the channel ends when started.
    explicit AudioChannel(std::shared_ptr<AudioBuffer> buffer, bool loop = false);
    // Stops the kit channel, if any: nothing could reach it any more.
    ~AudioChannel() override;

    bool isEnded() override { return ended_; }
    bool isPlaying() override { return playing_; }
    void pause() override;
    void resume() override { play(); }
    void start() override { play(); }
    void stop() override;

    bool loop() const { return loop_; }
    // Milliseconds into the sound where the next start or resume begins.
    double position() const { return position_; }
    const std::shared_ptr<AudioBuffer>& buffer() const { return buffer_; }
    // The kit channel of the latest start or resume, while it plays.
    const std::shared_ptr<kit::SoundChannel>& channel() const { return channel_; }

private:
    void play();
    void onSoundComplete();
    // Takes the completion listener off the kit channel and forgets it.
    void release();

    bool ended_ = false;
    bool playing_ = false;
    bool loop_;
    double position_ = 0;
    std::shared_ptr<AudioBuffer> buffer_;
    std::shared_ptr<kit::SoundChannel> channel_;
    kit::ListenerId completion_ = 0;
};

} // namespace morv::openfl
