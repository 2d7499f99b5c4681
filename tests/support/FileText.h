#pragma once

// What a test reads back of the files it made: a file's bytes, a folder's
// names.

#include <filesystem>
#include <set>
#include <string>

namespace test {

// The file's bytes; empty where it cannot be read.
std::string fileText(const std::filesystem::path& file);

// The names of the entries in `dir`, sorted.
std::set<std::string> fileNames(const std::filesystem::path& dir);

} // namespace test
