#pragma once

// SoundSystem: plays the sounds requested with Sound components during the
// frame, each name once however many entities asked for it, in the order of
// the names, on the level's own mixer, and consumes the requests. A name the
// cartridge lacks plays nothing (the mixer traces it); its request is consumed
// all the same. Given the level's clock, a name starts at most once in a
// frame of several steps too, as in a frame of one step; without it, each
// update is a frame of its own.

#include "src/ecs/UpdateSystem.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

class StepClock;

namespace morv::audio {
class AudioMixer;
}

namespace ecs::systems {

class SoundSystem : public UpdateSystem {
public:
    // A null mixer plays nothing. Both are observed: the level owns them.
    explicit SoundSystem(morv::audio::AudioMixer* audio, const StepClock* clock = nullptr);

    void updateEntity(Entity& e, double dt) override;
    // Gathers the step's names over the pass, then plays each not yet
    // started in this frame.
    void update(double dt) override;

    morv::audio::AudioMixer* const audio;

    // The names requested in the last step.
    const std::map<std::string, bool>& playMap() const { return playMap_; }

private:
    const StepClock* const clock_;
    std::map<std::string, bool> playMap_;
    // The names started in the frame `frame_` of the clock.
    std::set<std::string> started_;
    std::uint64_t frame_ = 0;
};

} // namespace ecs::systems
