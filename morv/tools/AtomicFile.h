#pragma once

// AtomicFile: how the tools write their output file OUT.
//
// - A regular OUT, or one that does not exist yet, is written to a
//   TemporaryFile beside it (created exclusively under an unpredictable
//   name), flushed to the disk and renamed over OUT once complete: a failed
//   write, or a signal that ends the tool, leaves OUT as it was and no
//   temporary file. A write past a limit on the size of files is a failed
//   write ("File too large"), not the end of the tool by SIGXFSZ. A
//   replaced OUT keeps its permission bits, and its owner and group as far
//   as the tool may set them (TemporaryFile); a new one gets those of any
//   new file (0666 less the umask).
// - A symlink OUT stays a symlink: its final target (followed through at
//   most MAX_LINKS links) is written that way, beside that target.
// - A link of /proc, such as /proc/self/fd/1 where /dev/stdout leads, is
//   written in place as a shell's ">" writes it (DescriptorLink): a pipe,
//   a terminal, a file open for appending or a deleted file gets the output.
// - An OUT that exists and is not a regular file (a device, a FIFO) is
//   written in place, opened for writing without being created or
//   truncated, never replaced.
// - A folder is an error.
// - An OUT that is the same regular file as one of the tool's inputs (the
//   same device and inode, through any link) is an error, raised before
//   anything is opened or created: writing it would lose that input. An OUT
//   that does not exist yet is none of them.
//
// Every error reads "cannot write <OUT>: <reason>", OUT shown as printable()
// shows outside text, unless the writer raises its own.

#include "morv/tools/TemporaryFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>

namespace morv::tools {

class AtomicFile {
public:
    // Writes the whole file to the stream it is given, raising an error when
    // it cannot; the stream is flushed and closed after it.
    using Writer = std::function<void(std::FILE*)>;
    // The files the tool read to make its output, as it named them.
    using Inputs = std::span<const std::filesystem::path>;

    static void write(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                      Inputs inputs = {});
    static void write(const std::filesystem::path& file, const Writer& writer, Inputs inputs = {});
    // The same with the names of the temporary file from `names`.
    static void write(const std::filesystem::path& file, const Writer& writer,
                      const TemporaryFile::NameSource& names, Inputs inputs = {});

    static constexpr int MAX_LINKS = 40;
};

} // namespace morv::tools
