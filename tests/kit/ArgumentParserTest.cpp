#include "kit/ArgumentParser.h"

#include "tests/support/KitTraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

kit::WindowAttributes defaults() {
    kit::WindowAttributes attributes;
    attributes.title = "Skarnel";
    attributes.width = 768;
    attributes.height = 720;
    attributes.frameRate = 60;
    return attributes;
}

struct Case {
    std::string argument;
    // What the parsed attributes show.
    std::string expected;
    // The trace line's message, empty when none is written.
    std::string trace;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.argument;
}

std::string describe(const kit::WindowAttributes& a) {
    return "width=" + std::to_string(a.width) + " height=" + std::to_string(a.height) +
           " frameRate=" + std::to_string(static_cast<int>(a.frameRate)) +
           " fullscreen=" + (a.fullscreen ? "true" : "false") + " title=" + a.title +
           " x=" + (a.x ? std::to_string(*a.x) : "none") +
           " background=" + std::to_string(a.context.background);
}

const std::string DEFAULT =
    "width=768 height=720 frameRate=60 fullscreen=false title=Skarnel x=none background=16777215";

class ArgumentParserTable : public ::testing::TestWithParam<Case> {};

TEST_P(ArgumentParserTable, SetsOrKeepsTheAttribute) {
    const Case& c = GetParam();
    test::KitTraceCapture traces;
    kit::WindowAttributes attributes = defaults();
    const std::vector<std::string> arguments{"game", c.argument};
    kit::parseArguments(attributes, arguments);
    EXPECT_EQ(describe(attributes), c.expected);
    if (c.trace.empty()) {
        EXPECT_TRUE(traces.lines().empty());
    } else {
        ASSERT_EQ(traces.lines().size(), 1u);
        const std::string& line = traces.lines()[0];
        EXPECT_TRUE(line.starts_with("kit/ArgumentParser.cpp:")) << line;
        EXPECT_TRUE(line.ends_with(": " + c.trace)) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentParserTable,
    ::testing::Values(
        // Valid values of each type.
        Case{"--window-width=1000",
             "width=1000 height=720 frameRate=60 fullscreen=false title=Skarnel x=none "
             "background=16777215",
             ""},
        Case{"--window-height=480",
             "width=768 height=480 frameRate=60 fullscreen=false title=Skarnel x=none "
             "background=16777215",
             ""},
        Case{"--window-frameRate=30",
             "width=768 height=720 frameRate=30 fullscreen=false title=Skarnel x=none "
             "background=16777215",
             ""},
        Case{"--window-fullscreen=true",
             "width=768 height=720 frameRate=60 fullscreen=true title=Skarnel x=none "
             "background=16777215",
             ""},
        Case{"--window-title=Hello there",
             "width=768 height=720 frameRate=60 fullscreen=false title=Hello there x=none "
             "background=16777215",
             ""},
        Case{"--window-x=-20",
             "width=768 height=720 frameRate=60 fullscreen=false title=Skarnel x=-20 "
             "background=16777215",
             ""},
        Case{"--window-background=0x102030",
             "width=768 height=720 frameRate=60 fullscreen=false title=Skarnel x=none "
             "background=1056816",
             ""},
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
             "Ignored argument \"--window-width=20000\": out of range"}));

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
