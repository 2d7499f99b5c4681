/*
 * Writes bytes to a file in GoogleTest's temporary folder and returns its path.
 */
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace test {

std::string tempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("skarnel_" + std::to_string(getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

} // namespace test
