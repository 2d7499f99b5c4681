/*
 * Turns each ROM sound into a backend buffer through the BIOS and keeps the buffers by name. The
 * constructor fills the map at once. update() adds the missing buffers or rebuilds all of them,
 * and put() sets an entry directly.
 */
#include "morv/audio/AudioBufferCache.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/audio/AudioData.h"
#include "morv/audio/AudioDataStream.h"
#include "morv/bios/BIOS.h"
#include "morv/tools/Printable.h"

#include <exception>
#include <string>

namespace morv::audio {

AudioBufferCache::AudioBufferCache(MORV& console) : morv_(console) {
    update();
}

void AudioBufferCache::update(bool force) {
    for (const auto& [name, data] : *morv_.rom->audio) {
        // Null sounds are skipped. Without force, a name already in the map keeps its buffer.
        if (!data || (!force && buffers_.count(name) != 0)) {
            continue;
        }
        AudioDataStream stream = data->iterator();
        std::shared_ptr<IAudioBuffer> buffer;
        try {
            buffer = morv_.bios->createAudioBuffer(stream);
        } catch (const std::exception& e) {
            // The device refuses what the cartridge holds: say which sound.
            throw Error("Sound " + tools::printableQuoted(name) + ": " + e.what());
        }
        if (!buffer) {
            // Either throw leaves the buffers built before it in the map.
            throw Error(bios::BIOS::NO_AUDIO_BUFFER);
        }
        // A forced rebuild overwrites the entry; anyone holding the old shared pointer keeps that
        // buffer.
        buffers_[name] = std::move(buffer);
    }
}

std::shared_ptr<IAudioBuffer> AudioBufferCache::get(const std::string& id) const {
    auto it = buffers_.find(id);
    return it == buffers_.end() ? nullptr : it->second;
}

void AudioBufferCache::put(const std::string& id, std::shared_ptr<IAudioBuffer> buffer) {
    buffers_[id] = std::move(buffer);
}

} // namespace morv::audio
