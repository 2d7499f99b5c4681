#include "morv/tools/Zlib.h"

#include "morv/Error.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

namespace morv::tools {

namespace {

// The first buffer is this many times the stream's size (an image inflates to
// about four times its zlib form), at least MIN_GUESS bytes.
constexpr size_t GUESS_RATIO = 8;
constexpr size_t MIN_GUESS = size_t{64} << 10;

[[noreturn]] void fail(const z_stream& stream, int code) {
    throw Error(stream.msg != nullptr ? stream.msg : zError(code));
}

class Inflater {
public:
    Inflater() {
        const int code = inflateInit(&stream_);
        if (code != Z_OK) {
            fail(stream_, code);
        }
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
};

// Inflates the whole stream into buffer (not empty), starting over at its
// front whenever it is full, and returns the stream's inflated size. Raises
// as soon as more than maxSize bytes have come out.
size_t inflateInto(std::span<const uint8_t> input, std::span<uint8_t> buffer, size_t maxSize) {
    Inflater inflater;
    z_stream& s = inflater.stream();
    // zlib counts in 32 bits: a larger input or buffer is handed over in parts.
    constexpr size_t kMaxFeed = std::numeric_limits<uInt>::max();
    const uint8_t* next = input.data();
    size_t left = input.size();
    size_t at = 0;
    size_t total = 0;
    for (;;) {
        if (at == buffer.size()) {
            at = 0;
        }
        if (s.avail_in == 0 && left > 0) {
            const size_t feed = std::min(left, kMaxFeed);
            s.next_in = const_cast<Bytef*>(next);
            s.avail_in = static_cast<uInt>(feed);
            next += feed;
            left -= feed;
        }
        const size_t room = std::min(buffer.size() - at, kMaxFeed);
        s.next_out = buffer.data() + at;
        s.avail_out = static_cast<uInt>(room);
        const int code = ::inflate(&s, Z_NO_FLUSH);
        const size_t produced = room - s.avail_out;
        at += produced;
        total += produced;
        if (total > maxSize) {
            throw Error(Zlib::exceeds(maxSize));
        }
        if (code == Z_STREAM_END) {
            return total;
        }
        if (code == Z_OK || (code == Z_BUF_ERROR && (s.avail_out == 0 || left > 0))) {
            continue;
        }
        if (code == Z_BUF_ERROR) {
            throw Error(Zlib::TRUNCATED_STREAM);
        }
        fail(s, code);
    }
}

} // namespace

Bytes Zlib::inflate(std::span<const uint8_t> input, size_t maxSize) {
    const size_t guess =
        std::max<size_t>(1, std::min(maxSize, std::max(MIN_GUESS, input.size() * GUESS_RATIO)));
    Bytes out(guess);
    const size_t size = inflateInto(input, out, maxSize);
    if (size <= out.size()) {
        out.resize(size);
        return out;
    }
    // The guess fell short: the measured stream again, into a buffer of its
    // size, the guess given back first so that the two are never held at once.
    out = Bytes();
    out.resize(size);
    inflateInto(input, out, size);
    return out;
}

std::string Zlib::exceeds(size_t maxSize) {
    return "Inflated data exceeds " + std::to_string(maxSize) + " bytes";
}

Bytes Zlib::deflate(std::span<const uint8_t> input, int level) {
    uLongf size = compressBound(static_cast<uLong>(input.size()));
    Bytes out(size);
    const int code =
        compress2(out.data(), &size, input.data(), static_cast<uLong>(input.size()), level);
    if (code != Z_OK) {
        throw Error(zError(code));
    }
    out.resize(size);
    return out;
}

} // namespace morv::tools
