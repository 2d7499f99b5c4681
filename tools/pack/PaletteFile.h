#pragma once

// The cartridge palette as a GIMP palette file (.gpl), the plain-text palette
// format that GIMP, Aseprite, Krita and most pixel editors read and write.
// Colour line n (counting from 1) becomes palette index n. Every colour must
// be unique, so that each picture pixel maps back to exactly one index.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace romtool {

class PaletteFile {
public:
    static PaletteFile read(const std::filesystem::path& file);
    static PaletteFile parse(std::string_view text, const std::filesystem::path& file);

    // 0xRRGGBB, index 1 first.
    const std::vector<uint32_t>& colours() const { return _colours; }
    // The 1-based index of the colour, or 0 when it is not in the palette.
    int indexOf(uint32_t rgb) const;

    static constexpr size_t MAX_COLOURS = 255;

private:
    std::vector<uint32_t> _colours;
    std::unordered_map<uint32_t, int> _index;
};

} // namespace romtool
