#pragma once

// The cartridge sources' files read whole, each at most as large as an image
// may be: a source larger than that could not go into one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace romtool {

class FileBytes {
public:
    // Raises an error naming the file when it cannot be read, or holds more
    // than the bytes an image may hold (morv/tools/BoundedFile.h).
    static std::vector<uint8_t> read(const std::filesystem::path& file);
    // The size of a regular file, without reading it; none for a file
    // without a size (a pipe, a device); the same errors for a file it
    // cannot find.
    static std::optional<int64_t> size(const std::filesystem::path& file);
};

} // namespace romtool
