#pragma once

// Exit: what a backend that must not end the process (the headless one, under
// a test) throws from exit() instead: it unwinds to whoever ran the entry.
// Deliberately no std::exception, so that handlers of errors let it pass.

namespace kit {

class Exit {
public:
    explicit Exit(int code) : code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

} // namespace kit
