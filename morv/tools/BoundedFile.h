#pragma once

// BoundedFile: a whole input file read within a limit, so that no file,
// whatever it claims, takes more memory than its limit. A file with a size
// (a regular file) larger than the limit is refused from that size, unread;
// one without (a pipe, a device, a file of /proc) is read at most to one byte
// past the limit, and refused there. A pipe whose writer is still running is
// read to its end.
//
// The errors, the file shown as printable() shows outside text:
//   "cannot read <file>: <reason>"        (not there, no permission, ...)
//   "cannot read <file>: it is a directory"
//   "<file>: more than the <limit> bytes <what> may hold"

#include "morv/tools/ByteReader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace morv::tools {

class BoundedFile {
public:
    // `what` names what the file is, for the error: "a manifest".
    static Bytes read(const std::filesystem::path& file, int64_t limit, std::string_view what);
    // The size a regular file has, without reading it (a file of /proc
    // shows 0 and may hold more); none for a file that has no size; the
    // errors of read() for one that is not there.
    static std::optional<int64_t> size(const std::filesystem::path& file);
    // The error of a file past the limit.
    static std::string tooLarge(const std::filesystem::path& file, int64_t limit,
                                std::string_view what);
};

} // namespace morv::tools
