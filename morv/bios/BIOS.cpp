/*
 * The default backend: every create operation returns null, the timer reads 0 and the hooks do
 * nothing, so a console built on it alone meets the refusal messages.
 */
#include "morv/bios/BIOS.h"

#include "morv/CRT.h"
#include "morv/audio/AudioMixer.h"
#include "morv/storage/Storage.h"

namespace morv::bios {

BIOS::BIOS(std::string name) : name(std::move(name)) {}

BIOS::~BIOS() = default;

void BIOS::connect(MORV&) {}

std::shared_ptr<audio::IAudioBuffer> BIOS::createAudioBuffer(audio::IAudioStream&) {
    return nullptr;
}

std::unique_ptr<audio::AudioMixer> BIOS::createAudioMixer() {
    return nullptr;
}

std::unique_ptr<CRT> BIOS::createCRT(int32_t, int32_t) {
    return nullptr;
}

std::unique_ptr<storage::Storage> BIOS::createStorage() {
    return nullptr;
}

void BIOS::startup() {}

void BIOS::shutdown() {}

int32_t BIOS::getTimer() {
    return 0;
}

void BIOS::setCursorVisibility(bool) {}

void BIOS::ready(const Fn<void()>& callback) {
    // Runs synchronously, before ready() returns.
    callback();
}

} // namespace morv::bios
