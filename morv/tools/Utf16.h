#pragma once

// Conversions between UTF-8 (cartridge strings, source literals, JSON) and the
// UTF-16 code units that texts are made of. Malformed input never fails: each
// maximal ill-formed subsequence of UTF-8, and each unpaired surrogate of
// UTF-16, becomes U+FFFD.

#include <string>
#include <string_view>

namespace morv::tools {

inline constexpr char16_t REPLACEMENT_CHARACTER = u'\uFFFD';

// Code points above U+FFFF become surrogate pairs.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

} // namespace morv::tools
