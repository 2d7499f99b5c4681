/*
 * Checks the C++ source that EmbedSource::of writes around an image. The source must include the
 * cartridge header, define imageBase64() and reserve the exact text length. It must also split the
 * base64 text into quoted pieces, each no longer than EmbedSource::PIECE.
 */
#include "tools/pack/EmbedSource.h"

#include <gtest/gtest.h>

namespace {

using romtool::EmbedSource;

TEST(EmbedSource, SplitsTheBase64TextIntoPiecesOfBoundedSize) {
    // 7000 bytes encode to 9336 characters: three pieces of at most 4096.
    const std::vector<uint8_t> image(7000, 0xAB);
    const std::string source = EmbedSource::of(image);
    EXPECT_NE(source.find("#include \"cartridge/CartridgeImage.h\""), std::string::npos);
    EXPECT_NE(source.find("std::string imageBase64()"), std::string::npos);
    EXPECT_NE(source.find("text.reserve(9336);"), std::string::npos);
    size_t pieces = 0;
    std::string joined;
    // Each piece is a line that opens with four spaces and a quote and runs to the next quote,
    // comma and newline. Joined, the pieces must rebuild the whole text, where every three 0xAB
    // bytes encode as "q6ur".
    for (size_t at = source.find("    \""); at != std::string::npos;
         at = source.find("    \"", at + 1)) {
        const size_t end = source.find("\",\n", at);
        const std::string piece = source.substr(at + 5, end - at - 5);
        EXPECT_LE(piece.size(), EmbedSource::PIECE);
        joined += piece;
        ++pieces;
    }
    EXPECT_EQ(pieces, 3u);
    EXPECT_EQ(joined.size(), 9336u);
    EXPECT_EQ(joined.substr(0, 8), "q6urq6ur");
}

} // namespace
