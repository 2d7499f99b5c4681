/*
 * Mixes up to 32 voice slots into one saturated stereo stream. A VoiceId pairs a slot with the
 * serial stamped by start, so an id goes stale once its slot is freed and reused. mix advances
 * playing voices and numbers each one that ends; takeFinished returns those in that order and
 * frees their slots, while stop frees a slot unreported.
 */
#include "kit/Mixer.h"

#include <algorithm>
#include <cstring>

namespace kit {

Mixer::VoiceId Mixer::start(std::shared_ptr<const Pcm> pcm, std::int64_t startFrame) {
    for (int slot = 0; slot < MAX_VOICES; ++slot) {
        Voice& voice = voices_[static_cast<std::size_t>(slot)];
        if (voice.state != State::FREE) {
            continue;
        }
        voice.state = State::PLAYING;
        voice.serial = ++lastSerial_;
        // A null pcm counts as zero frames: nothing is read and the voice finishes at the first
        // mix.
        voice.frames = pcm ? pcm->frames() : 0;
        // A start past the end lands on the end: startFrame 500 of a 300-frame sound plays nothing
        // and finishes at the next mix.
        voice.position = std::clamp<std::int64_t>(startFrame, 0, voice.frames);
        voice.pcm = std::move(pcm);
        return VoiceId{slot, voice.serial};
    }
    return VoiceId{};
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    if (id.slot < 0 || id.slot >= MAX_VOICES) {
        return nullptr;
    }
    const Voice& voice = voices_[static_cast<std::size_t>(id.slot)];
    // A finished voice still matches until takeFinished, so position then reports its frame count.
    return voice.state != State::FREE && voice.serial == id.serial ? &voice : nullptr;
}

bool Mixer::stop(VoiceId id) {
    if (find(id) == nullptr) {
        return false;
    }
    voices_[static_cast<std::size_t>(id.slot)] = Voice{};
    return true;
}

std::int64_t Mixer::position(VoiceId id) const {
    const Voice* voice = find(id);
    return voice != nullptr ? voice->position : -1;
}

void Mixer::mix(std::int16_t* out, int frames) {
    constexpr int CHUNK = 256;
    // 32-bit sums let voices add past the 16-bit range before saturating; the chunk bounds this
    // stack buffer.
    std::int32_t sum[CHUNK * Pcm::CHANNELS];
    while (frames > 0) {
        const int n = std::min(frames, CHUNK);
        const int values = n * Pcm::CHANNELS;
        std::memset(sum, 0, sizeof(std::int32_t) * static_cast<std::size_t>(values));
        for (Voice& voice : voices_) {
            if (voice.state != State::PLAYING) {
                continue;
            }
            const auto take =
                static_cast<int>(std::min<std::int64_t>(n, voice.frames - voice.position));
            if (take > 0) {
                const std::int16_t* src =
                    voice.pcm->samples.data() + voice.position * Pcm::CHANNELS;
                const int count = take * Pcm::CHANNELS;
                for (int i = 0; i < count; ++i) {
                    sum[i] += src[i];
                }
                voice.position += take;
            }
            if (voice.position >= voice.frames) {
                voice.state = State::FINISHED;
                voice.finishOrder = ++finishCount_;
            }
        }
        for (int i = 0; i < values; ++i) {
            // Saturates: 30000 plus 10000 gives 40000, written as 32767.
            out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
        }
        out += values;
        frames -= n;
    }
}

void Mixer::takeFinished(std::vector<VoiceId>& out) {
    const std::size_t first = out.size();
    std::vector<std::pair<std::uint64_t, VoiceId>> finished;
    for (int slot = 0; slot < MAX_VOICES; ++slot) {
        Voice& voice = voices_[static_cast<std::size_t>(slot)];
        if (voice.state == State::FINISHED) {
            finished.emplace_back(voice.finishOrder, VoiceId{slot, voice.serial});
            voice = Voice{};
        }
    }
    // Voices ending in the same chunk are numbered in slot order.
    std::sort(finished.begin(), finished.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(first + finished.size());
    for (const auto& entry : finished) {
        out.push_back(entry.second);
    }
}

int Mixer::voicesInUse() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.state != State::FREE; }));
}

} // namespace kit
