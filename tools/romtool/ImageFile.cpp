#include "tools/romtool/ImageFile.h"

#include "morv/Error.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/RomLimits.h"
#include "morv/tools/Printable.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace romtool {

morv::tools::Bytes readImageFile(const std::string& path) {
    const std::string shown = morv::tools::printable(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw morv::Error(shown + ": " + std::strerror(errno));
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        throw morv::Error(shown + ": " + ec.message());
    }
    if (size > static_cast<uintmax_t>(morv::rom::RomLimits::MAX_IMAGE_BYTES)) {
        throw morv::Error(shown + ": larger than any image (" + std::to_string(size) + " bytes)");
    }
    morv::tools::Bytes bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        throw morv::Error(shown + ": read failed");
    }
    return bytes;
}

std::shared_ptr<morv::Rom> readRom(const std::string& path, std::span<const uint8_t> image,
                                   bool compressed) {
    try {
        return morv::rom::RomFlash::fromBytes(image, compressed);
    } catch (const morv::Error& e) {
        throw morv::Error(morv::tools::printable(path) + ": " + e.what());
    }
}

} // namespace romtool
