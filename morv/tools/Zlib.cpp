#include "morv/tools/Zlib.h"

#include "morv/Error.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

namespace morv::tools {

namespace {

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

} // namespace

Bytes Zlib::inflate(std::span<const uint8_t> input, size_t maxSize) {
    Inflater inflater;
    z_stream& s = inflater.stream();
    // zlib counts input in 32 bits: a larger input is fed in parts.
    constexpr size_t kMaxFeed = std::numeric_limits<uInt>::max();
    const uint8_t* next = input.data();
    size_t left = input.size();

    // One byte past the cap tells an oversized stream from one that fits exactly.
    const size_t limit = maxSize == std::numeric_limits<size_t>::max() ? maxSize : maxSize + 1;
    Bytes out(std::min(limit, std::max<size_t>(input.size() * 4, 4096)));
    size_t total = 0;
    for (;;) {
        if (total == out.size()) {
            if (total > maxSize) {
                throw Error("Inflated data exceeds " + std::to_string(maxSize) + " bytes");
            }
            out.resize(std::min(limit, out.size() * 2));
        }
        if (s.avail_in == 0 && left > 0) {
            const size_t feed = std::min(left, kMaxFeed);
            s.next_in = const_cast<Bytef*>(next);
            s.avail_in = static_cast<uInt>(feed);
            next += feed;
            left -= feed;
        }
        const size_t room = std::min(out.size() - total, kMaxFeed);
        s.next_out = out.data() + total;
        s.avail_out = static_cast<uInt>(room);
        const int code = ::inflate(&s, Z_NO_FLUSH);
        total += room - s.avail_out;
        if (code == Z_STREAM_END) {
            break;
        }
        if (code == Z_OK || (code == Z_BUF_ERROR && (s.avail_out == 0 || left > 0))) {
            continue;
        }
        if (code == Z_BUF_ERROR) {
            throw Error(TRUNCATED_STREAM);
        }
        fail(s, code);
    }
    if (total > maxSize) {
        throw Error("Inflated data exceeds " + std::to_string(maxSize) + " bytes");
    }
    out.resize(total);
    return out;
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
