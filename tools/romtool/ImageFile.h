#pragma once

// Whole-file reads and writes of images, with errors as morv::Error texts
// that name the file.

#include "morv/tools/ByteReader.h"

#include <string>

namespace romtool {

// Files larger than the largest image the reader accepts are refused
// unread.
morv::tools::Bytes readImageFile(const std::string& path);

} // namespace romtool
