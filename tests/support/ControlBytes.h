#pragma once

// A piece of a path or name that a terminal would act on (ESC, CSI as
// U+009B, DEL, a newline), as messages must show it, and the check that a
// message shows none of them raw.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace test {

inline const std::string CONTROL_BYTES = "\x1b[2J\xc2\x9b\x7f\n";
inline const std::string CONTROL_BYTES_SHOWN = "\\x1b[2J\\u009b\\x7f\\n";
// A name as a cartridge may hold it: ESC, DEL, a C1 control (CSI) and a
// byte that is not UTF-8.
inline const std::string CONTROL_NAME = "ts\x1b[31mX\x7f\xc2\x9b\xff";
inline const std::string CONTROL_NAME_SHOWN = "ts\\x1b[31mX\\x7f\\u009b\\xff";

// A message of one line: no control byte but its final newline.
inline void expectNoControlBytes(std::string_view message) {
    const std::string_view line =
        message.ends_with('\n') ? message.substr(0, message.size() - 1) : message;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
        EXPECT_FALSE(c < 0x20 || c == 0x7F || (c == 0xC2 && next >= 0x80 && next <= 0x9F))
            << "byte " << i << " of " << testing::PrintToString(std::string(message));
    }
}

} // namespace test
