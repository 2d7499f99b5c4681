#pragma once

// DescriptorLink: a symlink of /proc, such as /proc/self/fd/1, where
// /dev/stdout and /dev/fd/1 lead. The kernel resolves it to what it stands
// for, an open file, which its text does not name: "pipe:[123]", a path
// followed by " (deleted)", or the path of a file that another descriptor has
// open for appending. An OUT reached through one is written as a shell's ">"
// writes it, into what the link stands for: nothing is created or replaced
// beside it.

#include <filesystem>

namespace morv::tools {

class DescriptorLink {
public:
    // Whether `link`, a symlink, lies in a folder of /proc.
    static bool is(const std::filesystem::path& link);

    // A new descriptor, which the caller owns, for writing to what the link
    // stands for; -1 with errno set when there is none.
    // - For one of this process's own descriptors (/proc/self/fd/N): a
    //   duplicate of it, which shares its offset and its append mode, so that
    //   a file open for appending is appended to and a socket is written to
    //   (the link opened anew would write over the file from its start, and
    //   a socket cannot be opened at all).
    // - For any other: the link opened for writing, never created or
    //   truncated, and a regular file appended to, so that none of what it
    //   holds is written over.
    static int open(const std::filesystem::path& link);
};

} // namespace morv::tools
