#pragma once

// Whole-file reads of images and what they hold, with errors as morv::Error texts
// that name the file (escaped, morv/tools/Printable.h).

#include "morv/Rom.h"
#include "morv/tools/ByteReader.h"

#include <memory>
#include <span>
#include <string>

namespace romtool {

// Files larger than the largest image the reader accepts are refused
// unread, or (a pipe, a device) once read that far.
morv::tools::Bytes readImageFile(const std::string& path);

// The Rom of the image; the reader's errors come with path (the file the
// image was read or made from) in front.
std::shared_ptr<morv::Rom> readRom(const std::string& path, std::span<const uint8_t> image,
                                   bool compressed);

} // namespace romtool
