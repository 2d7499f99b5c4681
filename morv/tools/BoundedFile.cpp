/*
 * Reads whole files under a byte limit. read opens the file and refuses a directory. For a regular
 * file it checks the size up front; for any other file it grows a buffer as data arrives. Whenever
 * the buffer is full, it probes one byte to tell the end of the file from an overflow. size
 * reports a regular file's size without reading it, and tooLarge builds the limit error both paths
 * share.
 */
#include "morv/tools/BoundedFile.h"

#include "morv/Error.h"
#include "morv/tools/Printable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace morv::tools {

namespace {

[[noreturn]] void cannotRead(const std::filesystem::path& file, const std::string& reason) {
    throw morv::Error("cannot read " + printable(file.string()) + ": " + reason);
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    // Runs on every exit from read, including the throws after open, so the descriptor is always
    // closed.
    ~Descriptor() { ::close(fd); }
};

// What a read without a known size asks for at first.
constexpr size_t FIRST_READ = 64 * 1024;

// Up to `count` bytes into `out`; 0 at the end of the file.
size_t readSome(int fd, const std::filesystem::path& file, uint8_t* out, size_t count) {
    for (;;) {
        // A read interrupted by a signal before any data returns EINTR and is retried; any other
        // failure raises.
        const ssize_t n = ::read(fd, out, count);
        if (n >= 0) {
            return static_cast<size_t>(n);
        }
        if (errno != EINTR) {
            cannotRead(file, std::strerror(errno));
        }
    }
}

} // namespace

std::string BoundedFile::tooLarge(const std::filesystem::path& file, int64_t limit,
                                  std::string_view what) {
    std::string message = printable(file.string());
    message += ": more than the ";
    message += std::to_string(limit);
    message += " bytes ";
    message += what;
    message += " may hold";
    return message;
}

Bytes BoundedFile::read(const std::filesystem::path& file, int64_t limit, std::string_view what) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        cannotRead(file, std::strerror(errno));
    }
    const Descriptor owned{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        cannotRead(file, std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        cannotRead(file, "it is a directory");
    }
    // A negative limit allows no bytes. Any regular file with a size exceeds it, and for other
    // files the first probe that finds data raises.
    const auto cap = static_cast<size_t>(std::max<int64_t>(limit, 0));
    // A regular file's size, or a first guess, doubled while more comes.
    size_t room = FIRST_READ;
    // A size of 0 may belong to a file of /proc that holds more, so such a file is read like a
    // pipe.
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        if (st.st_size > limit) {
            throw morv::Error(tooLarge(file, limit, what));
        }
        room = static_cast<size_t>(st.st_size);
    }
    Bytes bytes(std::min(room, cap));
    size_t held = 0;
    for (;;) {
        if (held == bytes.size()) {
            // Full: the file ends here, or grows the buffer by a byte more.
            uint8_t probe = 0;
            // A regular file that grew since fstat also reaches this point and goes on being read,
            // still within cap.
            if (readSome(fd, file, &probe, 1) == 0) {
                break;
            }
            if (bytes.size() == cap) {
                throw morv::Error(tooLarge(file, limit, what));
            }
            // The buffer doubles, to at least FIRST_READ and never past cap. With a limit of
            // 100000, a pipe starts at 65536 bytes and grows to 100000; one more byte then raises.
            bytes.resize(std::min(std::max(bytes.size() * 2, FIRST_READ), cap));
            bytes[held++] = probe;
        }
        const size_t n = readSome(fd, file, bytes.data() + held, bytes.size() - held);
        if (n == 0) {
            break;
        }
        held += n;
    }
    bytes.resize(held);
    return bytes;
}

std::optional<int64_t> BoundedFile::size(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        cannotRead(file, std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        cannotRead(file, "it is a directory");
    }
    if (!S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return static_cast<int64_t>(st.st_size);
}

} // namespace morv::tools
