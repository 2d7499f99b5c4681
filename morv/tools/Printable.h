#pragma once

// Text read from outside (a file's names, keys and paths, the command line) as
// messages show it on a terminal. printable() keeps valid UTF-8 as it is and
// escapes, as in C, what a terminal would act on or could misread: a
// backslash, the C0 controls ("\n", "\t", "\r", others "\x1b"), DEL ("\x7f"),
// the C1 controls U+0080 to U+009F ("\u009b", which many terminals take for
// CSI) and every byte that is not part of valid UTF-8 ("\xff"; overlong forms,
// surrogates and code points past U+10FFFF are not valid). Hex digits are
// lower case. The result is valid UTF-8 without a control character, so it
// can sit anywhere in a message.
//
// printableQuoted() is the same text between double quotes, with '"' escaped
// as \", so that where the text ends is never in doubt: "a\"b\\c\x1b".

#include <string>
#include <string_view>

namespace morv::tools {

std::string printable(std::string_view text);
std::string printableQuoted(std::string_view text);

} // namespace morv::tools
