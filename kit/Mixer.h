#pragma once

// Mixer: up to 32 voices playing sounds in the output format, added into one
// stereo stream with saturation. It knows no threads: the owner calls
// everything under the audio lock (the audio callback mixes under the device's
// lock). A voice that reaches its end keeps its slot until takeFinished hands
// it to the main thread.

#include "kit/Resampler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

class Mixer {
public:
    static constexpr int MAX_VOICES = 32;

    struct VoiceId {
        int slot = -1;
        std::uint32_t serial = 0;

        bool valid() const { return slot >= 0; }
        bool operator==(const VoiceId&) const = default;
    };

    // Starts pcm at startFrame (clamped to 0); an invalid id when every slot is taken.
    VoiceId start(std::shared_ptr<const Pcm> pcm, std::int64_t startFrame);
    // Silences the voice and frees its slot; its end is not reported. False for
    // a voice that is no longer there.
    bool stop(VoiceId id);
    // The voice's frame, or -1 for a voice that is no longer there.
    std::int64_t position(VoiceId id) const;

    // Adds every playing voice into frames output frames.
    void mix(std::int16_t* out, int frames);

    // Appends the voices that reached their end since the last call, in the
    // order they ended, and frees their slots.
    void takeFinished(std::vector<VoiceId>& out);

    int voicesInUse() const;

private:
    enum class State : std::uint8_t { FREE, PLAYING, FINISHED };

    struct Voice {
        State state = State::FREE;
        std::uint32_t serial = 0;
        std::shared_ptr<const Pcm> pcm;
        std::int64_t position = 0;
        std::int64_t frames = 0;
        std::uint64_t finishOrder = 0;
    };

    const Voice* find(VoiceId id) const;

    std::array<Voice, MAX_VOICES> voices_{};
    std::uint32_t lastSerial_ = 0;
    std::uint64_t finishCount_ = 0;
};

} // namespace kit
