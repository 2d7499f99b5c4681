#pragma once

namespace morv::audio {

// Sent by a channel when its sound stops.
enum class AudioEvent { ENDED };

} // namespace morv::audio
