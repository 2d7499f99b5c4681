#pragma once

// Whether the build runs under AddressSanitizer. Its builds run the largest
// sweeps of cases in part: the sweeps check results, which the release build
// checks in full, while the sanitizers look at the code paths, which a part
// of a sweep takes as well.

namespace test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SANITIZED = true;
#else
inline constexpr bool SANITIZED = false;
#endif
#else
inline constexpr bool SANITIZED = false;
#endif

} // namespace test
