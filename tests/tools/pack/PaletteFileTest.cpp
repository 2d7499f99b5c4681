/*
 * Checks PaletteFile::parse on GIMP palette text. Colours come out in file order as 0xRRGGBB
 * values, and indexOf numbers them from 1, giving 0 for a colour not listed. Each refusal names
 * the file and, where one line is at fault, its 1-based line number.
 */
#include "tools/pack/PaletteFile.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

namespace {

using romtool::PaletteFile;
using test::errorOf;

TEST(PaletteFile, ReadsColourLinesInOrderSkippingHeaderAndComments) {
    // The first line may end in \r\n. The Name and Columns lines, the comment and the blank line
    // are skipped, and text after a colour's three numbers is ignored, so " 18  52 86 ocean" gives
    // 0x12, 0x34, 0x56, that is 0x123456.
    const PaletteFile p = PaletteFile::parse("GIMP Palette\r\nName: Test\nColumns: 4\n# a comment\n"
                                             "\n  0   0   0\tblack: outlines\n"
                                             " 18  52 86 ocean\n255 255 255\n",
                                             "p.gpl");
    EXPECT_EQ(p.colours(), (std::vector<uint32_t>{0x000000, 0x123456, 0xFFFFFF}));
    EXPECT_EQ(p.indexOf(0x000000), 1);
    EXPECT_EQ(p.indexOf(0x123456), 2);
    EXPECT_EQ(p.indexOf(0xFFFFFF), 3);
    EXPECT_EQ(p.indexOf(0x123457), 0);
}

TEST(PaletteFile, RejectsWhatCannotBeAPalette) {
    std::string tooMany = "GIMP Palette\n";
    for (int i = 0; i < 256; ++i) {
        tooMany += std::to_string(i) + " 0 0\n";
    }
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "p.gpl: not a GIMP palette (the file is empty)"},
        {"JASC-PAL\n", "p.gpl:1: not a GIMP palette (its first line must be \"GIMP Palette\")"},
        {"GIMP Palette\n", "p.gpl: the palette has no colours"},
        {"GIMP Palette\n1 2\n", "p.gpl:2: expected a colour as three numbers from 0 to 255"},
        {"GIMP Palette\n1 2 256\n", "p.gpl:2: expected a colour as three numbers from 0 to 255"},
        {"GIMP Palette\n1 2 3x\n", "p.gpl:2: expected a colour as three numbers from 0 to 255"},
        {"GIMP Palette\n1 -2 3\n", "p.gpl:2: expected a colour as three numbers from 0 to 255"},
        {"GIMP Palette\n1 2 3\n4 5 6\n1 2 3 again\n",
         "p.gpl:4: colour #010203 repeats index 1; every colour must be unique"},
        {tooMany, "p.gpl:257: more than 255 colours"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { PaletteFile::parse(c.text, "p.gpl"); }), c.error) << c.text;
    }
}

} // namespace
