/*
 * Wraps the bounded file reader and the cartridge parser for romtool's commands.
 */
#include "tools/romtool/ImageFile.h"

#include "morv/Error.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/RomLimits.h"
#include "morv/tools/BoundedFile.h"
#include "morv/tools/Printable.h"

namespace romtool {

morv::tools::Bytes readImageFile(const std::string& path) {
    return morv::tools::BoundedFile::read(path, morv::rom::RomLimits::MAX_IMAGE_BYTES, "an image");
}

std::shared_ptr<morv::Rom> readRom(const std::string& path, std::span<const uint8_t> image,
                                   bool compressed) {
    try {
        // Only morv::Error texts get the path in front; any other exception, such as
        // std::bad_alloc, passes through unchanged.
        return morv::rom::RomFlash::fromBytes(image, compressed);
    } catch (const morv::Error& e) {
        throw morv::Error(morv::tools::printable(path) + ": " + e.what());
    }
}

} // namespace romtool
