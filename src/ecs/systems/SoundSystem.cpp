/*
 * Gathers the names of Sound requests into playMap_ over one pass, then starts each name on the
 * mixer unless it already started in the current clock frame.
 */
#include "src/ecs/systems/SoundSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Sound.h"
#include "src/shared/StepClock.h"

#include "morv/audio/AudioMixer.h"

#include <memory>

namespace ecs::systems {

using components::Sound;

SoundSystem::SoundSystem(morv::audio::AudioMixer* audio, const StepClock* clock)
    : UpdateSystem(classes<Sound>()), audio(audio), clock_(clock) {}

void SoundSystem::update(double dt) {
    // Cleared before the pass, so playMap() reports only this step's names.
    playMap_.clear();
    UpdateSystem::update(dt);
    // With a clock at frame 5 for two steps, the second step keeps started_, so a name asked for
    // in both plays once.
    if (!clock_ || clock_->frames() != frame_) {
        started_.clear();
        frame_ = clock_ ? clock_->frames() : 0;
    }
    if (audio == nullptr) {
        return;
    }
    for (const auto& [name, requested] : playMap_) {
        if (started_.insert(name).second) {
            audio->play(name);
        }
    }
}

void SoundSystem::updateEntity(Entity& e, double) {
    const std::shared_ptr<Sound> s = e.get<Sound>();
    if (!s) {
        return;
    }
    playMap_[s->soundName] = true;
    // Removing the Sound consumes the request; it is not seen again next step.
    e.remove({s});
}

} // namespace ecs::systems
