#include "src/ecs/systems/SoundSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Sound.h"

#include "morv/audio/AudioMixer.h"

#include <memory>

namespace ecs::systems {

using components::Sound;

SoundSystem::SoundSystem(morv::audio::AudioMixer* audio)
    : UpdateSystem(classes<Sound>()), audio(audio) {}

void SoundSystem::update(double dt) {
    playMap_.clear();
    UpdateSystem::update(dt);
    if (audio == nullptr) {
        return;
    }
    for (const auto& [name, requested] : playMap_) {
        audio->play(name);
    }
}

void SoundSystem::updateEntity(Entity& e, double) {
    const std::shared_ptr<Sound> s = e.get<Sound>();
    if (!s) {
        return;
    }
    playMap_[s->soundName] = true;
    e.remove({s});
}

} // namespace ecs::systems
