#pragma once

// A file of the given bytes in GoogleTest's temporary folder, under `name`
// made unique to the process; its path. Rewritten when written again.

#include <cstdint>
#include <string>
#include <vector>

namespace test {

std::string tempFile(const std::string& name, const std::vector<uint8_t>& bytes);

} // namespace test
