/*
 * Parses a RIFF WAVE file into a WavFile. read loads the whole file and hands it to parse. parse
 * walks the chunks after the 12-byte header, keeps the last format chunk and the last data chunk
 * it finds, checks the format against the few kinds the cartridge plays, and copies the data out.
 * Every refusal is a morv::Error whose text starts with the escaped file path. The helpers below
 * read little-endian fields and four-byte tags at offsets that the caller has already checked
 * against the size.
 */
#include "tools/pack/WavFile.h"

#include "morv/Error.h"
#include "morv/tools/Printable.h"
#include "tools/pack/FileBytes.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace romtool {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// The tail of KSDATAFORMAT_SUBTYPE_PCM after its first two bytes (01 00).
constexpr uint8_t PCM_GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t u16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t u32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
bool tagIs(std::span<const uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

// Names a few non-PCM tags for the refusal message; any other tag is shown as its number, so 0x55
// gives "format tag 85".
std::string formatName(uint16_t tag) {
    switch (tag) {
    case 3:
        return "IEEE float";
    case 6:
        return "A-law";
    case 7:
        return "mu-law";
    case 2:
    case 0x11:
        return "ADPCM";
    default:
        return "format tag " + std::to_string(tag);
    }
}

// Holds the fields from the format chunk's first 16 bytes that the checks and the result use; the
// byte rate at offset 8 is not read.
struct Format {
    uint16_t channels;
    uint32_t rate;
    uint16_t blockAlign;
    uint16_t bits;
};

} // namespace

WavFile WavFile::read(const std::filesystem::path& file) {
    return parse(FileBytes::read(file), file);
}

WavFile WavFile::parse(std::span<const uint8_t> bytes, const std::filesystem::path& file) {
    const auto fail = [&](const std::string& what) {
        return morv::Error(morv::tools::printable(file.string()) + ": " + what);
    };
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        throw fail("not a RIFF WAVE file");
    }
    std::optional<Format> format;
    std::optional<std::span<const uint8_t>> data;
    size_t at = 12;
    // Stops when fewer than 8 bytes remain, so a short trailing fragment is ignored; a later fmt
    // or data chunk replaces an earlier one.
    while (at + 8 <= bytes.size()) {
        const uint32_t size = u32(bytes, at + 4);
        const size_t body = at + 8;
        // Compares the size with the bytes left after the header rather than adding size to body,
        // so the sum cannot overflow; a declared size larger than what remains is refused.
        if (size > bytes.size() - body) {
            throw fail("the " +
                       morv::tools::printableQuoted(
                           std::string(bytes.begin() + at, bytes.begin() + at + 4)) +
                       " chunk is cut short");
        }
        if (tagIs(bytes, at, "fmt ")) {
            if (size < 16) {
                throw fail("the format chunk is too short");
            }
            uint16_t tag = u16(bytes, body);
            const Format f{u16(bytes, body + 2), u32(bytes, body + 4), u16(bytes, body + 12),
                           u16(bytes, body + 14)};
            // In the extensible form the real sample tag is the first two bytes of the sub-format
            // GUID at offset 24; channels, rate, alignment and bits still come from the plain
            // fields read above.
            if (tag == FORMAT_EXTENSIBLE) {
                if (size < 40) {
                    throw fail("the extensible format chunk is too short");
                }
                const size_t guid = body + 24;
                tag = u16(bytes, guid);
                if (std::memcmp(bytes.data() + guid + 2, PCM_GUID_TAIL, sizeof PCM_GUID_TAIL) !=
                    0) {
                    throw fail("unsupported sample format (extensible, not PCM); use 8-bit or "
                               "16-bit PCM");
                }
            }
            if (tag != FORMAT_PCM) {
                throw fail("unsupported sample format (" + formatName(tag) +
                           "); use 8-bit or 16-bit PCM");
            }
            format = f;
        } else if (tagIs(bytes, at, "data")) {
            // A zero-length data chunk is accepted and gives an empty sample list.
            data = bytes.subspan(body, size);
        }
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    if (!format) {
        throw fail("no format chunk");
    }
    if (!data) {
        throw fail("no data chunk");
    }
    if (format->channels != 1 && format->channels != 2) {
        throw fail(std::to_string(format->channels) +
                   " channels; only mono and stereo are supported");
    }
    if (format->bits != 8 && format->bits != 16) {
        throw fail("unsupported sample format (" + std::to_string(format->bits) +
                   "-bit PCM); use 8-bit or 16-bit PCM");
    }
    if (format->rate == 0 ||
        format->rate > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        throw fail("invalid sample rate " + std::to_string(format->rate));
    }
    // Bytes per sample frame: stereo 16-bit gives 2 × 16 / 8 = 4, so blockAlign must be 4, and a
    // 10-byte data chunk then fails the next check with 2 bytes over.
    const uint16_t frameBytes = static_cast<uint16_t>(format->channels * format->bits / 8);
    if (format->blockAlign != frameBytes) {
        throw fail("block alignment " + std::to_string(format->blockAlign) + " does not match " +
                   std::to_string(format->channels) + " channels of " +
                   std::to_string(format->bits) + " bits");
    }
    if (data->size() % frameBytes != 0) {
        throw fail("the data chunk does not hold a whole number of sample frames");
    }
    std::vector<uint8_t> samples(data->begin(), data->end());
    // For 8-bit data, flipping the top bit maps 128 (silence) to 0, 255 to 127 and 0 to -128.
    if (format->bits == 8) {
        for (uint8_t& s : samples) {
            s ^= 0x80; // unsigned offset 128 to two's complement
        }
    }
    return WavFile(format->channels, static_cast<int32_t>(format->rate), format->bits,
                   std::move(samples));
}

} // namespace romtool
