/*
 * Builds cartridges in memory. romWithSounds puts one tiny sound per name over the plain ROM's
 * palette. splashRom makes a 29-step grey ramp and a solid splash sprite, plus, on request, a
 * "num" font whose glyphs are cut from one solid sheet sprite that is also stored among the
 * sprites.
 */
#include "tests/support/TestRoms.h"

#include "morv/Font.h"
#include "morv/Sprite.h"
#include "morv/audio/AudioData.h"
#include "tests/support/TestConsole.h"

namespace test {

std::shared_ptr<morv::Rom> romWithSounds(const std::vector<std::string>& names) {
    auto audio = std::make_shared<morv::AudioMap>();
    // n counts from 1, so the first name's bytes carry 1 and the second's 2; as a uint8_t it wraps
    // to 0 after 255 names.
    uint8_t n = 0;
    for (const std::string& name : names) {
        // Two frames; the first sample tells the sounds apart.
        auto bytes = std::make_shared<morv::tools::Bytes>(morv::tools::Bytes{0, ++n, 0, 0});
        (*audio)[name] = std::make_shared<morv::audio::AudioData>(1, 22050, 16, bytes);
    }
    morv::RomContent content;
    content.audio = audio;
    // Only the palette is taken from plainRom; the content is this one, holding just the audio
    // map.
    return std::make_shared<morv::Rom>(plainRom()->palette, content);
}

std::shared_ptr<morv::Rom> splashRom(bool withFont) {
    std::vector<int32_t> colors;
    for (int32_t i = 0; i < 29; ++i) {
        // Each step adds 7 to all three channels, so every colour is a grey: i = 0 gives 0x101010
        // and i = 28 gives 0x10 + 196 = 0xD4, so 0xD4D4D4.
        const int32_t v = 0x10 + i * 7; // grows with the index: 1 is the darkest
        colors.push_back(v << 16 | v << 8 | v);
    }
    auto sprites = std::make_shared<morv::SpriteMap>();
    (*sprites)["splash"] = std::make_shared<morv::Sprite>(
        "splash", 30, 21, 0, 0,
        morv::Sprite::Frames{morv::SpriteFrame(std::vector<uint8_t>(30 * 21, SPLASH_COLOR), 100)});
    auto fonts = std::make_shared<morv::FontMap>();
    if (withFont) {
        // Glyph sheet: one 3 x 5 block per character, side by side.
        const std::u16string chars = u"v.0123456789";
        // 12 characters of 3 pixels each give a sheet 36 pixels wide.
        const int32_t sheetWidth = static_cast<int32_t>(chars.size()) * 3;
        auto sheet = std::make_shared<morv::Sprite>(
            "font:num", sheetWidth, 5, 0, 0,
            morv::Sprite::Frames{morv::SpriteFrame(
                std::vector<uint8_t>(static_cast<size_t>(sheetWidth) * 5, GLYPH_COLOR), 0)});
        (*sprites)["font:num"] = sheet;
        morv::Font::Characters glyphs;
        for (size_t i = 0; i < chars.size(); ++i) {
            // Glyph i starts at x = 3i on the sheet, so 'v' is at 0, '.' at 3 and '0' at 6.
            glyphs[chars[i]] = morv::FontGlyph{static_cast<int32_t>(i) * 3, 0, 3, 5, 0, 0, 4};
        }
        (*fonts)["num"] = std::make_shared<morv::Font>(sheet, 5, 5, glyphs);
    }
    morv::RomContent content;
    content.sprites = sprites;
    content.fonts = fonts;
    return std::make_shared<morv::Rom>(morv::Palette::rgb8(colors), content);
}

} // namespace test
