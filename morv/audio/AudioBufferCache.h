#pragma once

// AudioBufferCache: every cartridge sound turned into a backend sound buffer
// once, at start-up, and handed out by name. The console owns the one cache;
// every mixer looks names up in it.

#include <map>
#include <memory>
#include <string>

namespace morv {
class MORV;
}

namespace morv::audio {

class IAudioBuffer;

class AudioBufferCache {
public:
    // Builds a buffer for every sound of the console's ROM before returning.
    explicit AudioBufferCache(MORV& console);

    // Builds the missing buffers, or all of them when forced. A BIOS that
    // creates no buffer raises BIOS::NO_AUDIO_BUFFER; one that refuses a
    // sound, its error after "Sound "<name>": " (the name as
    // morv::tools::printableQuoted shows it).
    void update(bool force = false);
    std::shared_ptr<IAudioBuffer> get(const std::string& id) const;
    void put(const std::string& id, std::shared_ptr<IAudioBuffer> buffer);

    const std::map<std::string, std::shared_ptr<IAudioBuffer>>& buffers() const { return buffers_; }

private:
    std::map<std::string, std::shared_ptr<IAudioBuffer>> buffers_;
    MORV& morv_;
};

} // namespace morv::audio
