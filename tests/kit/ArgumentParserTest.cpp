/*
 * Tests that kit::parseArguments reads "--window-<name>=<value>" arguments into a
 * WindowAttributes. Each table case starts from the same defaults and passes a program name plus
 * one argument. It compares a one-line rendering of every field with the expected text. A trace
 * capture checks the warning: none for accepted or foreign arguments, and exactly one line from
 * the parser's source for a rejected one. Expected texts are made by patching one field into
 * DEFAULT, so a row states only what it changes, and a last test feeds several arguments at once.
 */
#include "kit/ArgumentParser.h"

#include "tests/support/KitTraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The starting attributes of every test. The context fields it leaves untouched must print as
// DEFAULT says: background 16777215, antialiasing 0 and colorDepth 32.
kit::WindowAttributes defaults() {
    kit::WindowAttributes attributes;
    attributes.title = "Skarnel";
    attributes.width = 768;
    attributes.height = 720;
    attributes.frameRate = 60;
    return attributes;
}

// One table row, holding the single argument that follows the program name.
struct Case {
    std::string argument;
    // What the parsed attributes show.
    std::string expected;
    // The trace line's message, empty when none is written.
    std::string trace;
};

// Found by gtest through argument-dependent lookup, so a failing row is named by its argument
// string rather than by a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.argument;
}

// Puts every checked field into one string, so a single comparison covers them all. frameRate goes
// through int, so only its whole part shows. An unset x or y prints "none", and background prints
// in decimal, so 0x102030 shows as 1056816 (16*65536 + 32*256 + 48).
std::string describe(const kit::WindowAttributes& a) {
    return "width=" + std::to_string(a.width) + " height=" + std::to_string(a.height) +
           " frameRate=" + std::to_string(static_cast<int>(a.frameRate)) +
           " fullscreen=" + (a.fullscreen ? "true" : "false") + " title=" + a.title +
           " x=" + (a.x ? std::to_string(*a.x) : "none") +
           " y=" + (a.y ? std::to_string(*a.y) : "none") +
           " background=" + std::to_string(a.context.background) +
           " antialiasing=" + std::to_string(a.context.antialiasing) +
           " colorDepth=" + std::to_string(a.context.colorDepth);
}

// describe(defaults()) as text, with the fields in describe's order. with() patches values into
// it, so it must change whenever defaults() or describe changes.
const std::string DEFAULT = "width=768 height=720 frameRate=60 fullscreen=false title=Skarnel "
                            "x=none y=none background=16777215 antialiasing=0 colorDepth=32";

// DEFAULT with one "name=value" in place of the default's.
std::string with(const std::string& field) {
    // The '=' is kept in the name, so "x=" matches only the field called x and not the end of some
    // longer field text.
    const std::string name = field.substr(0, field.find('=') + 1);
    // Padding both ends gives every field, the first and the last included, a space on each side
    // to search against.
    std::string text = " " + DEFAULT + " ";
    // The field's name must appear in DEFAULT. The +1 steps past the matched space onto the name
    // itself.
    const std::size_t at = text.find(" " + name) + 1;
    // Replaces the old "name=value" up to the next space. The old value must hold no spaces, but
    // the new one may: with("title=Hello there") turns "title=Skarnel" into "title=Hello there".
    text.replace(at, text.find(' ', at) - at, field);
    return text.substr(1, text.size() - 2);
}

// The warning text for a value that parses but falls outside its accepted range.
std::string outOfRange(const std::string& argument) {
    return "Ignored argument \"" + argument + "\": out of range";
}

class ArgumentParserTable : public ::testing::TestWithParam<Case> {};

// "game" stands first, as a program name would in argv, and must neither change anything nor cause
// a trace of its own.
TEST_P(ArgumentParserTable, SetsOrKeepsTheAttribute) {
    const Case& c = GetParam();
    // Created before parsing, so any trace parseArguments writes is collected here.
    test::KitTraceCapture traces;
    kit::WindowAttributes attributes = defaults();
    const std::vector<std::string> arguments{"game", c.argument};
    kit::parseArguments(attributes, arguments);
    EXPECT_EQ(describe(attributes), c.expected);
    if (c.trace.empty()) {
        EXPECT_TRUE(traces.lines().empty());
    } else {
        // ASSERT rather than EXPECT, so lines()[0] is never read when no line was captured.
        ASSERT_EQ(traces.lines().size(), 1u);
        const std::string& line = traces.lines()[0];
        // Only the start and end of the line are checked. Whatever the parser places between the
        // file name and the message can change without breaking the test.
        EXPECT_TRUE(line.starts_with("kit/ArgumentParser.cpp:")) << line;
        EXPECT_TRUE(line.ends_with(": " + c.trace)) << line;
    }
}

// The rows pin down the bounds as accepted and refused. Width: 16384 is in, 20000 out. frameRate:
// 1 through 1000 are in, 0.999 and 1000.5 out. x and y: -32768 through 32767. antialiasing: -1 and
// 17 are out. A number too long for its type, such as 99999999999, or "nan", counts as malformed.
// A frameRate of 1e400, 1e-400 or inf counts as out of range, and so does colorDepth 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentParserTable,
    ::testing::Values(
        // Valid values of each type, and the ends of each range.
        Case{"--window-width=1000", with("width=1000"), ""},
        Case{"--window-height=480", with("height=480"), ""},
        Case{"--window-width=16384", with("width=16384"), ""},
        Case{"--window-frameRate=30", with("frameRate=30"), ""},
        Case{"--window-frameRate=1", with("frameRate=1"), ""},
        Case{"--window-frameRate=1000", with("frameRate=1000"), ""},
        Case{"--window-fullscreen=true", with("fullscreen=true"), ""},
        Case{"--window-title=Hello there", with("title=Hello there"), ""},
        Case{"--window-x=-20", with("x=-20"), ""}, Case{"--window-x=-32768", with("x=-32768"), ""},
        Case{"--window-y=32767", with("y=32767"), ""},
        Case{"--window-background=0x102030", with("background=1056816"), ""},
        Case{"--window-antialiasing=4", with("antialiasing=4"), ""},
        Case{"--window-colorDepth=16", with("colorDepth=16"), ""},
        // Not ours: left alone without a word.
        Case{"--verbose", DEFAULT, ""}, Case{"width=1000", DEFAULT, ""},
        // Unknown attribute.
        Case{"--window-colour=red", DEFAULT,
             "Ignored argument \"--window-colour=red\": unknown window attribute"},
        Case{"--window-=5", DEFAULT, "Ignored argument \"--window-=5\": unknown window attribute"},
        // Malformed.
        Case{"--window-width", DEFAULT, "Ignored argument \"--window-width\": no value"},
        Case{"--window-width=", DEFAULT, "Ignored argument \"--window-width=\": malformed value"},
        Case{"--window-width=abc", DEFAULT,
             "Ignored argument \"--window-width=abc\": malformed value"},
        Case{"--window-width=12px", DEFAULT,
             "Ignored argument \"--window-width=12px\": malformed value"},
        Case{"--window-width=99999999999", DEFAULT,
             "Ignored argument \"--window-width=99999999999\": malformed value"},
        Case{"--window-frameRate=fast", DEFAULT,
             "Ignored argument \"--window-frameRate=fast\": malformed value"},
        Case{"--window-frameRate=nan", DEFAULT,
             "Ignored argument \"--window-frameRate=nan\": malformed value"},
        Case{"--window-fullscreen=yes", DEFAULT,
             "Ignored argument \"--window-fullscreen=yes\": malformed value"},
        // Zero and negative sizes and frame rates.
        Case{"--window-width=0", DEFAULT, "Ignored argument \"--window-width=0\": out of range"},
        Case{"--window-height=-1", DEFAULT,
             "Ignored argument \"--window-height=-1\": out of range"},
        Case{"--window-frameRate=0", DEFAULT,
             "Ignored argument \"--window-frameRate=0\": out of range"},
        Case{"--window-frameRate=-60", DEFAULT,
             "Ignored argument \"--window-frameRate=-60\": out of range"},
        Case{"--window-width=20000", DEFAULT,
             "Ignored argument \"--window-width=20000\": out of range"},
        // Frame rates no display shows: a frame every 1e300 s or every 1000 s,
        // frames faster than the millisecond clock, beyond a double's range,
        // infinite.
        Case{"--window-frameRate=1e-300", DEFAULT, outOfRange("--window-frameRate=1e-300")},
        Case{"--window-frameRate=0.001", DEFAULT, outOfRange("--window-frameRate=0.001")},
        Case{"--window-frameRate=0.999", DEFAULT, outOfRange("--window-frameRate=0.999")},
        Case{"--window-frameRate=1000.5", DEFAULT, outOfRange("--window-frameRate=1000.5")},
        Case{"--window-frameRate=1e300", DEFAULT, outOfRange("--window-frameRate=1e300")},
        Case{"--window-frameRate=1e400", DEFAULT, outOfRange("--window-frameRate=1e400")},
        Case{"--window-frameRate=1e-400", DEFAULT, outOfRange("--window-frameRate=1e-400")},
        Case{"--window-frameRate=inf", DEFAULT, outOfRange("--window-frameRate=inf")},
        Case{"--window-frameRate=-inf", DEFAULT, outOfRange("--window-frameRate=-inf")},
        // Positions past the window system's 16-bit coordinates, one of them
        // what SDL reads as "place it anywhere" (0x1FFF0000).
        Case{"--window-x=32768", DEFAULT, outOfRange("--window-x=32768")},
        Case{"--window-y=-32769", DEFAULT, outOfRange("--window-y=-32769")},
        Case{"--window-x=536805376", DEFAULT, outOfRange("--window-x=536805376")},
        Case{"--window-y=-2147483648", DEFAULT, outOfRange("--window-y=-2147483648")},
        // Sample counts and colour depths no renderer offers.
        Case{"--window-antialiasing=-1", DEFAULT, outOfRange("--window-antialiasing=-1")},
        Case{"--window-antialiasing=17", DEFAULT, outOfRange("--window-antialiasing=17")},
        Case{"--window-colorDepth=0", DEFAULT, outOfRange("--window-colorDepth=0")},
        Case{"--window-colorDepth=-8", DEFAULT, outOfRange("--window-colorDepth=-8")},
        Case{"--window-colorDepth=4294967295", DEFAULT,
             outOfRange("--window-colorDepth=4294967295")}));

// Width goes to 1000 and then to 900, so a later argument wins. height=0 is refused, which is the
// one expected trace line, and parsing goes on past it. vsync is not in describe, so it is checked
// directly.
TEST(ArgumentParser, AppliesArgumentsInOrderAndKeepsGoingAfterABadOne) {
    test::KitTraceCapture traces;
    kit::WindowAttributes attributes = defaults();
    const std::vector<std::string> arguments{"game", "--window-width=1000", "--window-height=0",
                                             "--window-width=900", "--window-vsync=true"};
    kit::parseArguments(attributes, arguments);
    EXPECT_EQ(attributes.width, 900);
    EXPECT_EQ(attributes.height, 720);
    EXPECT_TRUE(attributes.context.vsync);
    EXPECT_EQ(traces.lines().size(), 1u);
}

} // namespace
