// Mixing 1,024 output frames of 32 voices whose sounds came at mixed rates
// (converted once when loaded), beside a memcpy of the 131,072 bytes the
// voices supply.

#include "bench/kit/MemcpyBaseline.h"
#include "kit/Mixer.h"
#include "kit/Resampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int FRAMES = 1024;

std::vector<std::shared_ptr<const kit::Pcm>> sounds() {
    std::vector<std::shared_ptr<const kit::Pcm>> result;
    const int rates[] = {11025, 22050, 32000, 44100, 48000};
    for (int i = 0; i < kit::Mixer::MAX_VOICES; ++i) {
        const int rate = rates[i % 5];
        const int channels = 1 + i % 2;
        // Two seconds, long enough that no voice ends between restarts.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * 2 * channels));
        for (std::size_t s = 0; s < samples.size(); ++s) {
            samples[s] =
                static_cast<std::int16_t>(8000 * std::sin(0.01 * static_cast<double>(s) * (i + 1)));
        }
        result.push_back(
            std::make_shared<const kit::Pcm>(kit::toOutputFormat(samples, channels, rate)));
    }
    return result;
}

void startAll(kit::Mixer& mixer, const std::vector<std::shared_ptr<const kit::Pcm>>& pcm) {
    mixer = kit::Mixer();
    for (const auto& p : pcm) {
        mixer.start(p, 0);
    }
}

void BM_Mix1024FramesOf32Voices(benchmark::State& state) {
    const auto pcm = sounds();
    kit::Mixer mixer;
    startAll(mixer, pcm);
    std::vector<std::int16_t> out(FRAMES * kit::Pcm::CHANNELS);
    int mixes = 0;
    bench::againstMemcpy(
        state, std::size_t{kit::Mixer::MAX_VOICES} * FRAMES * kit::Pcm::CHANNELS * 2, [&] {
            // Restarting 32 voices every 80 mixes costs little
            // beside the mixes and keeps every voice playing.
            if (++mixes == 80) {
                startAll(mixer, pcm);
                mixes = 0;
            }
            mixer.mix(out.data(), FRAMES);
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(BM_Mix1024FramesOf32Voices);

} // namespace
