#pragma once

// SoundSystem: plays the sounds requested with Sound components during the
// frame, each name once however many entities asked for it, in the order of
// the names, on the level's own mixer, and consumes the requests. A name the
// cartridge lacks plays nothing (the mixer traces it); its request is consumed
// all the same.

#include "src/ecs/UpdateSystem.h"

#include <map>
#include <string>

namespace morv::audio {
class AudioMixer;
}

namespace ecs::systems {

class SoundSystem : public UpdateSystem {
public:
    // A null mixer plays nothing.
    explicit SoundSystem(morv::audio::AudioMixer* audio);

    void updateEntity(Entity& e, double dt) override;
    // Gathers the frame's names over the pass, then plays each.
    void update(double dt) override;

    // Observed: the level state owns its mixer.
    morv::audio::AudioMixer* const audio;

    // The names requested in the last frame.
    const std::map<std::string, bool>& playMap() const { return playMap_; }

private:
    std::map<std::string, bool> playMap_;
};

} // namespace ecs::systems
