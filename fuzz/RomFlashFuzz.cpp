// Feeds arbitrary bytes to the cartridge reader. Its own errors (morv::Error)
// are the expected outcome of bad input; anything else that escapes, a
// sanitizer report, a leak or an allocation past the fuzzer's limit is a bug.

#include "fuzz/RomFlashFuzz.h"
#include "morv/Error.h"
#include "morv/Font.h"
#include "morv/audio/AudioData.h"
#include "morv/audio/AudioDataStream.h"
#include "morv/rom/RomFlash.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool compressed = (data[0] & fuzz::MODE_COMPRESSED) != 0;
    try {
        const auto rom = morv::rom::RomFlash::fromBytes({data + 1, size - 1}, compressed);
        // What the console does with every sound at start-up.
        for (const auto& [name, sound] : *rom->audio) {
            auto stream = sound->iterator();
            while (stream.hasNext()) {
                stream.next();
            }
        }
        for (const auto& [name, font] : *rom->fonts) {
            font->measure(u"Az \u0416\n");
        }
    } catch (const morv::Error&) {
    }
    return 0;
}
