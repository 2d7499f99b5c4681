/*
 * Builds a 44-byte RIFF/WAVE header with one fmt chunk and one data chunk, then appends the
 * samples clipped and quantized to 8 or 16 bits. put16 and put32 write little-endian, put32 as two
 * put16 halves. Bits, rate and size are all checked before any byte is written.
 */
#include "tools/synth/Wav.h"

#include "morv/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tools::synth {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

} // namespace

std::vector<uint8_t> encodeWav(std::span<const double> samples, int rate, int bits) {
    if (bits != 8 && bits != 16) {
        throw morv::Error("WAV samples must have 8 or 16 bits");
    }
    if (rate <= 0) {
        throw morv::Error("WAV sample rate must be positive");
    }
    const uint32_t bytesPerSample = bits / 8;
    // Keeps the data size, plus the header and pad byte added to it below, within 32 bits.
    if (samples.size() > (std::numeric_limits<uint32_t>::max() - 64) / bytesPerSample) {
        throw morv::Error("too many samples for a WAV file");
    }
    const auto dataSize = static_cast<uint32_t>(samples.size() * bytesPerSample);
    // E.g. 11025 8-bit samples give 11025 data bytes. One zero byte follows them; it counts in the
    // RIFF size but not in the data size.
    const uint32_t pad = dataSize % 2; // chunks are padded to an even size

    std::vector<uint8_t> out;
    out.reserve(44 + dataSize + pad);
    putTag(out, "RIFF");
    // The RIFF size covers everything after its own 8 bytes: "WAVE", the 24-byte fmt chunk, the
    // 8-byte data header, then data and pad.
    put32(out, 36 + dataSize + pad);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<uint32_t>(rate));
    // Byte rate and block align: with one channel, a frame is one sample.
    put32(out, static_cast<uint32_t>(rate) * bytesPerSample);
    put16(out, bytesPerSample);
    put16(out, static_cast<uint32_t>(bits));
    putTag(out, "data");
    put32(out, dataSize);
    for (double s : samples) {
        // NaN becomes silence, and values beyond [-1, 1] are clipped.
        double v = std::isnan(s) ? 0 : std::clamp(s, -1.0, 1.0);
        if (bits == 8) {
            // -1 maps to 1, 0 to 128 and 1 to 255.
            out.push_back(static_cast<uint8_t>(128 + std::lround(v * 127)));
        } else {
            // -1 maps to -32767. Casting through int16_t to uint16_t keeps the two's-complement
            // bits, which put16 writes low byte first.
            put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
        }
    }
    if (pad) {
        out.push_back(0);
    }
    return out;
}

} // namespace tools::synth
