#include "tools/pack/FileBytes.h"

#include "morv/Error.h"
#include "morv/tools/Printable.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace romtool {

namespace {

std::string reason() {
    return std::strerror(errno);
}

// A path as errors name it.
std::string shown(const std::filesystem::path& file) {
    return morv::tools::printable(file.string());
}

struct Opened {
    std::ifstream in; // at its end
    std::streamoff size;
};

Opened open(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        throw morv::Error("cannot read " + shown(file) + ": it is a directory");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw morv::Error("cannot read " + shown(file) + ": " + reason());
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        throw morv::Error("cannot read " + shown(file));
    }
    return {std::move(in), size};
}

} // namespace

std::vector<uint8_t> FileBytes::read(const std::filesystem::path& file) {
    auto [in, size] = open(file);
    if (size > std::numeric_limits<int32_t>::max()) {
        throw morv::Error(shown(file) + " is too large for a cartridge chunk");
    }
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        throw morv::Error("cannot read " + shown(file) + ": " + reason());
    }
    return bytes;
}

int64_t FileBytes::size(const std::filesystem::path& file) {
    return static_cast<int64_t>(open(file).size);
}

void FileBytes::writeAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    writeAtomically(file, [bytes](const std::filesystem::path& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw morv::Error("cannot write " + shown(temporary) + ": " + reason());
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            throw morv::Error("cannot write " + shown(temporary) + ": " + reason());
        }
    });
}

void FileBytes::writeAtomically(const std::filesystem::path& file,
                                const std::function<void(const std::filesystem::path&)>& write) {
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    try {
        write(temporary);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw morv::Error("cannot write " + shown(file) + ": " + ec.message());
    }
}

} // namespace romtool
