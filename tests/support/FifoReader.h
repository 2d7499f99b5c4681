#pragma once

// FifoReader: a FIFO with a reader on it, for a program that is given it as
// its output file. The reader is open from the start (so that the program's
// open for writing does not wait) and collects what arrives in a thread of
// its own, so a program that writes more than a pipe holds does not block.

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace test {

class FifoReader {
public:
    explicit FifoReader(const std::filesystem::path& fifo);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Everything written to the FIFO, once the writers are gone: call it
    // after the writing process has ended. An empty text when nobody wrote.
    std::string finish();

private:
    void collect();

    int _fd = -1;
    std::atomic<bool> _writersEnded{false};
    std::string _received;
    std::thread _thread;
};

} // namespace test
