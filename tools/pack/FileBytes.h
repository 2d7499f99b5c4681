#pragma once

// Whole-file reads and the atomic write of the packed image.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace romtool {

class FileBytes {
public:
    // Raises an error naming the file when it cannot be read, or is larger than
    // a chunk can hold.
    static std::vector<uint8_t> read(const std::filesystem::path& file);
    // The number of bytes read() would read, without reading them; the same
    // errors for a file it cannot open.
    static int64_t size(const std::filesystem::path& file);
    // Writes to a temporary file beside `file` and renames it into place, so a
    // failed write never leaves a partial file under that name.
    static void writeAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes);
    // The same for a writer that makes the file itself at the path it is
    // given (the temporary one), raising an error when it cannot; the
    // temporary file is removed then.
    static void writeAtomically(const std::filesystem::path& file,
                                const std::function<void(const std::filesystem::path&)>& write);
};

} // namespace romtool
