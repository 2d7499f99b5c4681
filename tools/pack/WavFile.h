#pragma once

// A small checked reader of RIFF WAVE files with PCM samples: 8-bit (unsigned
// in the file, turned into the signed 8-bit samples of the cartridge) or
// 16-bit signed, mono or stereo. WAVE_FORMAT_EXTENSIBLE files whose sub-format
// is PCM are accepted too, as many sound editors write them. Everything else
// is refused with an error naming the file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace romtool {

class WavFile {
public:
    // What a file holds beside its samples at the least: the RIFF header, a
    // format chunk of 16 bytes and the data chunk's header.
    static constexpr int64_t MIN_HEADER_BYTES = 12 + 8 + 16 + 8;

    static WavFile read(const std::filesystem::path& file);
    static WavFile parse(std::span<const uint8_t> bytes, const std::filesystem::path& file);

    int channels() const { return _channels; }
    int32_t rate() const { return _rate; }
    int bitsPerSample() const { return _bitsPerSample; }
    // Interleaved signed little-endian samples, as an audio chunk holds them.
    const std::vector<uint8_t>& samples() const { return _samples; }
    size_t frames() const {
        return _samples.size() / static_cast<size_t>(_channels * _bitsPerSample / 8);
    }

private:
    WavFile(int channels, int32_t rate, int bitsPerSample, std::vector<uint8_t> samples)
        : _channels(channels), _rate(rate), _bitsPerSample(bitsPerSample),
          _samples(std::move(samples)) {}

    int _channels;
    int32_t _rate;
    int _bitsPerSample;
    std::vector<uint8_t> _samples;
};

} // namespace romtool
