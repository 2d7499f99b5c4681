#include "tests/support/FifoReader.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

FifoReader::FifoReader(const std::filesystem::path& fifo) {
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the FIFO " + fifo.string());
    }
    // Without O_NONBLOCK the open would wait for a writer.
    _fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (_fd < 0) {
        throw std::runtime_error("cannot open the FIFO " + fifo.string());
    }
    _thread = std::thread([this] { collect(); });
}

FifoReader::~FifoReader() {
    finish();
    close(_fd);
}

std::string FifoReader::finish() {
    _writersEnded = true;
    if (_thread.joinable()) {
        _thread.join();
    }
    return _received;
}

void FifoReader::collect() {
    char buffer[65536];
    for (;;) {
        pollfd ready{_fd, POLLIN, 0};
        poll(&ready, 1, 10);
        const ssize_t n = read(_fd, buffer, sizeof buffer);
        if (n > 0) {
            _received.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        // No writer now: before the first one came, or after the last went.
        if (n == 0 && _writersEnded) {
            return;
        }
        if (n == 0) {
            poll(nullptr, 0, 5); // until a writer opens it, poll would not wait
        }
    }
}

} // namespace test
