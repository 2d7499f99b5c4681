/*
 * Reads cartridge sources whole, capped at RomLimits' largest image, and passes size queries
 * straight to BoundedFile.
 */
#include "tools/pack/FileBytes.h"

#include "morv/rom/RomLimits.h"
#include "morv/tools/BoundedFile.h"

namespace romtool {

std::vector<uint8_t> FileBytes::read(const std::filesystem::path& file) {
    return morv::tools::BoundedFile::read(file, morv::rom::RomLimits::MAX_IMAGE_BYTES, "an image");
}

std::optional<int64_t> FileBytes::size(const std::filesystem::path& file) {
    return morv::tools::BoundedFile::size(file);
}

} // namespace romtool
