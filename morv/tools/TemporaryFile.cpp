#include "morv/tools/TemporaryFile.h"

#include "morv/Error.h"
#include "morv/tools/SignalCleanup.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morv::tools {

namespace {

[[noreturn]] void fail(const std::string& shownAs, int error) {
    throw morv::Error("cannot write " + shownAs + ": " + std::strerror(error));
}

// Gives the file the owner, or failing that (EPERM, as a user who is not
// root gets) the group; 0, or the error of another failure.
int takeOwner(int fd, const TemporaryFile::Owner& owner) {
    if (::fchown(fd, owner.user, owner.group) == 0) {
        return 0;
    }
    if (errno != EPERM) {
        return errno;
    }
    if (::fchown(fd, static_cast<uid_t>(-1), owner.group) == 0 || errno == EPERM) {
        return 0;
    }
    return errno;
}

// "<target's name>.tmp-<unique>" beside the target, the target's name cut
// short (not inside a UTF-8 character) where the whole would be longer than
// the folder's limit on names, nameMax, which the part that makes it
// unique always keeps to.
std::filesystem::path candidateFor(const std::filesystem::path& target, const std::string& unique,
                                   long nameMax) {
    const std::string suffix = ".tmp-" + unique;
    std::string name = target.filename().string();
    if (nameMax > 0 && name.size() + suffix.size() > static_cast<size_t>(nameMax)) {
        size_t keep = static_cast<size_t>(nameMax) > suffix.size()
                          ? static_cast<size_t>(nameMax) - suffix.size()
                          : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
            --keep;
        }
        name.resize(keep);
    }
    return target.parent_path() / (name + suffix);
}

} // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& target, std::optional<mode_t> mode,
                             const NameSource& names, const std::string& shownAs,
                             std::optional<Owner> owner)
    : _target(target), _shownAs(shownAs) {
    // Private until it holds the whole output; the target's mode after.
    const mode_t createMode = mode ? S_IRUSR | S_IWUSR : 0666;
    // -1 where names have no limit, or the folder none we could learn (the
    // create then says why).
    const std::filesystem::path folder = target.parent_path();
    const long nameMax = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    int error = EEXIST;
    for (int attempt = 0; attempt < ATTEMPTS && error == EEXIST; ++attempt) {
        std::filesystem::path candidate = candidateFor(target, names(), nameMax);
        const SignalCleanup::Blocked blocked;
        const int fd = ::open(candidate.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0) {
            error = errno;
            continue;
        }
        try {
            SignalCleanup::hold(candidate);
        } catch (...) {
            ::close(fd);
            ::unlink(candidate.c_str());
            throw;
        }
        _fd = fd;
        _path = std::move(candidate);
        error = 0;
    }
    if (error != 0) {
        fail(_shownAs, error);
    }
    // The owner first: a change of owner may clear bits of the mode.
    if (const int reason = owner ? takeOwner(_fd, *owner) : 0; reason != 0) {
        discard();
        fail(_shownAs, reason);
    }
    if (mode && ::fchmod(_fd, *mode) != 0) {
        const int reason = errno;
        discard();
        fail(_shownAs, reason);
    }
}

TemporaryFile::~TemporaryFile() {
    discard();
}

void TemporaryFile::discard() {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
    if (!_committed && !_path.empty()) {
        const SignalCleanup::Blocked blocked;
        ::unlink(_path.c_str());
        SignalCleanup::release();
        _path.clear();
    }
}

int TemporaryFile::takeDescriptor() {
    const int fd = _fd;
    _fd = -1;
    return fd;
}

void TemporaryFile::commit() {
    const SignalCleanup::Blocked blocked;
    if (::rename(_path.c_str(), _target.c_str()) != 0) {
        fail(_shownAs, errno); // the destructor removes it
    }
    _committed = true;
    SignalCleanup::release();
}

std::string TemporaryFile::randomName() {
    static constexpr char LETTERS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 12> noise{};
    size_t got = 0;
    while (got < noise.size()) {
        const ssize_t n = ::getrandom(noise.data() + got, noise.size() - got, 0);
        if (n < 0 && errno != EINTR) {
            throw morv::Error(std::string("no random source: ") + std::strerror(errno));
        }
        got += n > 0 ? static_cast<size_t>(n) : 0;
    }
    std::string name;
    for (const unsigned char byte : noise) {
        // 62 letters: the slight bias toward the first ones costs no safety.
        name += LETTERS[byte % (sizeof LETTERS - 1)];
    }
    return name;
}

} // namespace morv::tools
