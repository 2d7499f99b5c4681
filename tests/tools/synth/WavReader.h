#pragma once

// An independent reader of the mono PCM WAV files the synthesiser writes, so the
// tests check the bytes against the format rather than against the writer.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth_test {

struct Wav {
    uint32_t riffSize = 0;
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    std::vector<int> samples; // 8-bit as stored (0 to 255), 16-bit signed
};

inline Wav readWav(const std::vector<uint8_t>& b) {
    auto u16 = [&](size_t at) {
        if (at + 2 > b.size()) {
            throw std::runtime_error("truncated");
        }
        return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    auto tag = [&](size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); };
    if (b.size() < 44 || tag(0) != "RIFF" || tag(8) != "WAVE" || tag(12) != "fmt " ||
        u32(16) != 16 || tag(36) != "data") {
        throw std::runtime_error("not a canonical WAV header");
    }
    Wav w;
    w.riffSize = u32(4);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.byteRate = u32(28);
    w.blockAlign = u16(32);
    w.bits = u16(34);
    uint32_t size = u32(40);
    if (44 + size > b.size()) {
        throw std::runtime_error("data past the end");
    }
    for (size_t at = 44; at < 44 + size; at += w.bits / 8) {
        w.samples.push_back(w.bits == 8 ? b[at] : static_cast<int16_t>(u16(at)));
    }
    return w;
}

} // namespace synth_test
