#include "morv/tools/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using morv::tools::printable;

TEST(Printable, EscapesControlCharactersAndBackslashesAndKeepsTheRest) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"tiles.png", "tiles.png"},
        {"карта \"1\"", "карта \"1\""},
        // ESC and BEL would retitle or clear a terminal; CSI (U+009B) as well.
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"\x1b[2J\xc2\x9b"
         "31m",
         "\\x1b[2J\\u009b31m"},
        {"a\\b\n\t\r\x7f", "a\\\\b\\n\\t\\r\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        // U+00A0 and later are text, and a lone 0xC2 at the end is left alone.
        {"\xc2\xa0\xc2", "\xc2\xa0\xc2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown) << c.text;
    }
}

} // namespace
