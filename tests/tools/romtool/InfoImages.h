#pragma once

// Images for `romtool info`: ones whose description is far larger than they
// are (names of control bytes, which JSON writes as six bytes each,
// "\u0001", as long and as many as the reader accepts), tile maps on many
// tile sets, and one whose names take every path of the JSON string writer.

#include "morv/rom/RomChunk.h"
#include "morv/tools/Zlib.h"
#include "tests/support/RomFixtures.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test::rom {

// A name of `size` control bytes, distinct for each index below 32^digits:
// the index in base 32 as `digits` bytes 0x00 to 0x1F, then 0x01s.
inline std::string controlName(uint32_t index, size_t digits, size_t size) {
    std::string name(size, '\x01');
    for (size_t d = 0; d < digits; ++d, index /= 32) {
        name[d] = static_cast<char>(index % 32);
    }
    return name;
}

inline constexpr int32_t LONG_ANIMATIONS = 1000;
inline constexpr size_t LONG_ANIMATION_NAME_BYTES = 0xFFFF;

// The worked example and one sprite "s" of no frames with 1,000 animations
// whose names are 65,535 control bytes each: 65 MB of names, which the
// reader holds twice, and 393 MB once escaped; about 70 KB of zlib. Fewer
// animations make a smaller image of the same kind.
inline Bytes spriteOfLongAnimationNames(int32_t animations = LONG_ANIMATIONS) {
    Bytes payload = cat({spriteHead(0, 0, 0), le16(animations)});
    payload.reserve(payload.size() +
                    static_cast<size_t>(animations) * (2 + LONG_ANIMATION_NAME_BYTES + 9));
    for (int32_t a = 0; a < animations; ++a) {
        const std::string name =
            controlName(static_cast<uint32_t>(a), 2, LONG_ANIMATION_NAME_BYTES);
        const Bytes length = le16(static_cast<int32_t>(name.size()));
        payload.insert(payload.end(), length.begin(), length.end());
        payload.insert(payload.end(), name.begin(), name.end());
        payload.resize(payload.size() + 9, 0); // from, to, direction
    }
    Bytes image = workedExample();
    appendChunk(image, morv::rom::RomChunk::SPRITE, "s", payload);
    return morv::tools::Zlib::deflate(image);
}

inline constexpr int32_t MOST_CHUNKS_AFTER_THE_PALETTE = 0xFFFF;

// The worked example's palette and as many further chunks as an image may
// hold (65,535), empty data chunks each named by 255 control bytes: 16 MB
// of names, 100 MB once escaped; about 170 KB of zlib. Fewer chunks make a
// smaller image of the same kind.
inline Bytes chunksOfLongNames(int32_t chunks = MOST_CHUNKS_AFTER_THE_PALETTE) {
    constexpr size_t NAME_BYTES = morv::rom::RomChunk::MAX_NAME_BYTES;
    Bytes image = workedExample();
    image.reserve(image.size() + static_cast<size_t>(chunks) * (6 + NAME_BYTES));
    for (int32_t i = 0; i < chunks; ++i) {
        appendChunk(image, morv::rom::RomChunk::DATA,
                    controlName(static_cast<uint32_t>(i), 4, NAME_BYTES), {});
    }
    return morv::tools::Zlib::deflate(image);
}

// `tilesets` empty tile sets "t0", "t1", ..., then `maps` empty tile maps
// "m0", "m1", ..., map i on tile set i % tilesets, then every other tile set
// again: the maps on those are on sets the Rom no longer holds. Zlib-wrapped.
// (Naming each map's set by scanning the sets took 8 s for 21,844 sets and
// 32,768 maps.)
inline Bytes tilemapsOnReplacedTilesets(int32_t tilesets, int32_t maps) {
    // Built by appending: GCC 12 warns falsely on "literal" + std::string.
    const auto numbered = [](char letter, int32_t i) {
        std::string name(1, letter);
        name += std::to_string(i);
        return name;
    };
    const Bytes tileset = cat({{1, 1}, le32(0)});
    Bytes image = workedExample();
    for (int32_t i = 0; i < tilesets; ++i) {
        appendChunk(image, morv::rom::RomChunk::TILESET, numbered('t', i), tileset);
    }
    for (int32_t i = 0; i < maps; ++i) {
        const std::string on = numbered('t', i % tilesets);
        appendChunk(image, morv::rom::RomChunk::TILEMAP, numbered('m', i),
                    cat({{static_cast<uint8_t>(on.size())},
                         Bytes(on.begin(), on.end()),
                         le32(0),
                         le32(0),
                         le32(0),
                         le32(0)}));
    }
    for (int32_t i = 0; i < tilesets; i += 2) {
        appendChunk(image, morv::rom::RomChunk::TILESET, numbered('t', i), tileset);
    }
    return morv::tools::Zlib::deflate(image);
}

// Names that JSON escapes, that are not UTF-8, or not quite: one of each
// way nlohmann's writer (with invalid bytes replaced) takes.
inline std::vector<std::string> oddNames() {
    std::string controls;
    for (int c = 0; c < 0x20; ++c) {
        controls += static_cast<char>(c);
    }
    controls += '\x7F';
    return {
        "",
        "plain",
        "quote\"d\"",
        "back\\slash\\",
        controls,
        "/\\\"\b\f\n\r\t</script>",
        "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F \xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0", // "Новая игра"
        "smile \xF0\x9F\x98\x80 \xE2\x82\xAC \xC2\xA9", // U+1F600, U+20AC, U+A9
        "\xFF",
        "a\x80"
        "b",
        "cut at the end \xE2\x82",
        "\xE2\x82(x",
        "\xC0\xAF overlong",
        "\xE0\x80\x80 overlong in three",
        "\xED\xA0\x80 surrogate",
        "\xF4\x90\x80\x80 past U+10FFFF",
        "\xF0\x9F\x98 cut, then whole \xF0\x9F\x98\x80",
        "\xFE\xFF\xC3",
        std::string(255, '\\'),
        std::string(255, '\x1F'),
        std::string(255, '\xFF'),
    };
}

// A bare image with an asset of every kind under every odd name, and the
// cases of a tile map's tile set: its own (under an odd name), none, one the
// image lacks, and one replaced by a later chunk of the same name (which the
// Rom no longer holds, so the description names none). The palette has
// three colours, and a second palette is dropped.
inline Bytes oddNamesImage() {
    const std::vector<std::string> names = oddNames();
    Bytes image = cat({MAGIC,
                       {0x00, 0x01, 'p'},
                       le32(10),
                       {0x03, 0x00, 0x80, 0xFF},
                       {0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF}});
    appendChunk(image, morv::rom::RomChunk::PALETTE, "second", {0x01, 1, 2, 3});
    Bytes animations =
        cat({spriteHead(1, 1, 1), le32(100), {7}, le16(static_cast<int32_t>(names.size()))});
    for (size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        const auto n = static_cast<int32_t>(k);
        appendChunk(image, morv::rom::RomChunk::TILESET, name, cat({{2, 1}, le32(n)}),
                    static_cast<size_t>(2 * n));
        appendChunk(image, morv::rom::RomChunk::TILEMAP, name,
                    cat({{static_cast<uint8_t>(name.size())},
                         Bytes(name.begin(), name.end()),
                         le32(n),
                         le32(-n),
                         le32(n % 3),
                         le32(1)}),
                    static_cast<size_t>(5 * (n % 3)));
        appendChunk(image, morv::rom::RomChunk::SPRITE, name,
                    cat({spriteHead(static_cast<uint8_t>(n), 2, 1), le32(n)}),
                    static_cast<size_t>(2 * n + 2)); // the pixels, no animations
        appendChunk(image, morv::rom::RomChunk::FONT, name,
                    cat({{0, 1, static_cast<uint8_t>(n)}, le16(0)}));
        appendChunk(image, morv::rom::RomChunk::DATA, name, Bytes(name.begin(), name.end()));
        appendChunk(image, morv::rom::RomChunk::AUDIO, name,
                    cat({{1}, le32(8000 + n), {8}, le32(n)}), static_cast<size_t>(n));
        const Bytes length = le16(static_cast<int32_t>(name.size()));
        animations.insert(animations.end(), length.begin(), length.end());
        animations.insert(animations.end(), name.begin(), name.end());
        const Bytes range = cat({le32(0), le32(0), {static_cast<uint8_t>(k % 3)}});
        animations.insert(animations.end(), range.begin(), range.end());
    }
    appendChunk(image, morv::rom::RomChunk::SPRITE, "animated", animations);
    const Bytes noTiles = cat({le32(0), le32(0), le32(0), le32(0)});
    appendChunk(image, morv::rom::RomChunk::TILEMAP, "on none", cat({{0}, noTiles}));
    appendChunk(image, morv::rom::RomChunk::TILEMAP, "on a missing one",
                cat({{7, 'm', 'i', 's', 's', 'i', 'n', 'g'}, noTiles}));
    appendChunk(image, morv::rom::RomChunk::TILESET, "again", cat({{1, 1}, le32(1), {5}}));
    appendChunk(image, morv::rom::RomChunk::TILEMAP, "on a replaced one",
                cat({{5, 'a', 'g', 'a', 'i', 'n'}, noTiles}));
    appendChunk(image, morv::rom::RomChunk::TILESET, "again", cat({{1, 1}, le32(2), {5, 6}}));
    appendChunk(image, morv::rom::RomChunk::TILEMAP, "on the new one",
                cat({{5, 'a', 'g', 'a', 'i', 'n'}, noTiles}));
    return image;
}

} // namespace test::rom
