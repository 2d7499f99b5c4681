/*
 * Reads back what tests wrote: all of a file's bytes, and the entry names in a folder.
 */
#include "tests/support/FileText.h"

#include <fstream>
#include <iterator>

namespace test {

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> fileNames(const std::filesystem::path& dir) {
    std::set<std::string> names;
    // directory_iterator throws if dir cannot be opened.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

} // namespace test
