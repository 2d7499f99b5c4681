#include "morv/tools/AtomicFile.h"

#include "morv/Error.h"
#include "morv/tools/DescriptorLink.h"
#include "morv/tools/Printable.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace morv::tools {

namespace {

// A limit on the size of files (RLIMIT_FSIZE) ends a process with SIGXFSZ
// by default: held off while OUT is written, a write past the limit fails
// with EFBIG instead, and fails as any other write does, leaving no
// temporary file.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        _restore = ::sigaction(SIGXFSZ, &ignore, &_previous) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (_restore) {
            ::sigaction(SIGXFSZ, &_previous, nullptr);
        }
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction _previous {};
    bool _restore = false;
};

struct Closer {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, Closer>;

class Output {
public:
    explicit Output(const std::filesystem::path& file) : _shown(printable(file.string())) {}

    [[noreturn]] void fail(int error) const { fail(std::strerror(error)); }
    [[noreturn]] void fail(const std::string& reason) const {
        throw morv::Error("cannot write " + _shown + ": " + reason);
    }
    const std::string& shown() const { return _shown; }

    // Raises the error of an OUT that is one of the inputs.
    void requireNoneOf(const std::filesystem::path& file, AtomicFile::Inputs inputs) const {
        struct stat out {};
        if (inputs.empty() || ::stat(file.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) {
            return;
        }
        for (const std::filesystem::path& input : inputs) {
            struct stat in {};
            if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev &&
                in.st_ino == out.st_ino) {
                fail("it is the same file as the input " + printable(input.string()));
            }
        }
    }

    // Where a chain of symlinks that starts at `file` ends: a path that is
    // not a symlink, or does not exist, or a link of /proc.
    struct Target {
        std::filesystem::path path;
        bool descriptorLink = false;
    };
    Target finalTarget(std::filesystem::path file) const {
        for (int links = 0; links <= AtomicFile::MAX_LINKS; ++links) {
            struct stat st {};
            if (::lstat(file.c_str(), &st) != 0) {
                if (errno == ENOENT) {
                    return {file};
                }
                fail(errno);
            }
            if (!S_ISLNK(st.st_mode)) {
                return {file};
            }
            // Its text names no file to follow: the kernel follows it.
            if (DescriptorLink::is(file)) {
                return {file, true};
            }
            char link[PATH_MAX];
            const ssize_t length = ::readlink(file.c_str(), link, sizeof link);
            if (length < 0) {
                fail(errno);
            }
            if (static_cast<size_t>(length) == sizeof link) {
                fail(ENAMETOOLONG);
            }
            const std::filesystem::path next(std::string(link, static_cast<size_t>(length)));
            file = next.is_absolute() ? next : file.parent_path() / next;
        }
        fail(ELOOP);
    }

    // Opens the stream over a descriptor it then owns.
    Stream stream(int fd) const {
        std::FILE* stream = ::fdopen(fd, "wb");
        if (stream == nullptr) {
            const int error = errno;
            ::close(fd);
            fail(error);
        }
        return Stream(stream);
    }

    // Runs the writer, then flushes the stream (and, for a file on a disk,
    // the disk) and closes it, raising the first failure.
    void finish(Stream stream, const AtomicFile::Writer& writer, bool sync) const {
        writer(stream.get());
        if (std::fflush(stream.get()) != 0 || std::ferror(stream.get())) {
            fail(errno != 0 ? errno : EIO);
        }
        if (sync && ::fsync(::fileno(stream.get())) != 0) {
            fail(errno);
        }
        if (std::fclose(stream.release()) != 0) {
            fail(errno);
        }
    }

private:
    std::string _shown;
};

} // namespace

void AtomicFile::write(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                       Inputs inputs) {
    const auto writer = [&file, bytes](std::FILE* stream) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
            throw morv::Error("cannot write " + printable(file.string()) + ": " +
                              std::strerror(errno != 0 ? errno : EIO));
        }
    };
    write(file, writer, inputs);
}

void AtomicFile::write(const std::filesystem::path& file, const Writer& writer, Inputs inputs) {
    write(file, writer, TemporaryFile::randomName, inputs);
}

void AtomicFile::write(const std::filesystem::path& file, const Writer& writer,
                       const TemporaryFile::NameSource& names, Inputs inputs) {
    const Output output(file);
    output.requireNoneOf(file, inputs);
    const FileSizeSignalIgnored fileSizeSignal;
    const auto [target, descriptorLink] = output.finalTarget(file);
    if (descriptorLink) {
        const int fd = DescriptorLink::open(target);
        if (fd < 0) {
            output.fail(errno);
        }
        errno = 0;
        output.finish(output.stream(fd), writer, false);
        return;
    }
    struct stat st {};
    std::optional<mode_t> mode;
    std::optional<TemporaryFile::Owner> owner;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            output.fail(EISDIR);
        }
        if (!S_ISREG(st.st_mode)) {
            const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                output.fail(errno);
            }
            // Replaced by a regular file since: never written over in place.
            if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) {
                ::close(fd);
                output.fail("it changed while it was opened");
            }
            output.finish(output.stream(fd), writer, false);
            return;
        }
        mode = st.st_mode & 0777;
        owner = TemporaryFile::Owner{st.st_uid, st.st_gid};
    } else if (errno != ENOENT) {
        output.fail(errno);
    }
    TemporaryFile temporary(target, mode, names, output.shown(), owner);
    errno = 0;
    output.finish(output.stream(temporary.takeDescriptor()), writer, true);
    temporary.commit();
}

} // namespace morv::tools
