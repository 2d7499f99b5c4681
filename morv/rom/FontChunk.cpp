/*
 * Decodes a font chunk's payload into a Font and writes fonts back. getFont reads the type byte
 * and hands the rest to the glyph-table or the grid reader. Each reader checks that the payload
 * holds what its header claims and charges the glyph map to the budget before building it. encode
 * writes a glyph table in ascending id order, and grid writes a grid header followed by the
 * character text.
 */
#include "morv/rom/FontChunk.h"

#include "morv/Arith.h"
#include "morv/Error.h"
#include "morv/Font.h"
#include "morv/Sprite.h"
#include "morv/tools/Printable.h"
#include "morv/tools/Utf16.h"

#include <algorithm>
#include <vector>

namespace morv::rom {

namespace {

// A node of the glyph map with its key and a bucket, and the room the map
// needs while it rehashes.
static_assert(2 * sizeof(void*) + 8 + sizeof(FontGlyph) + 16 + 3 * sizeof(void*) <=
              RomLimits::GLYPH_BYTES);

std::shared_ptr<Font> readGlyphTable(tools::ByteReader& input,
                                     const std::shared_ptr<Sprite>& sprite, AssetBudget& budget) {
    const int32_t base = input.readByte("the base");
    const int32_t lineHeight = input.readByte("the line height");
    const int32_t count = input.readUInt16("the glyph count");
    // Requires every record before charging or reading any: a count of 65535 needs 720885 bytes.
    input.require(int64_t{count} * FontChunk::GLYPH_RECORD_BYTES, "the glyphs");
    // Charged per glyph at GLYPH_BYTES, which the static_assert above keeps at least as large as a
    // map node.
    budget.charge(count, RomLimits::GLYPH_BYTES);
    Font::Characters characters;
    for (int32_t i = 0; i < count; ++i) {
        // Unlabelled reads are enough here, since the require above already proved every record is
        // present.
        const int32_t id = input.readUInt16();
        FontGlyph glyph;
        glyph.x = input.readUInt16();
        glyph.y = input.readUInt16();
        glyph.xoffset = input.readInt8();
        glyph.yoffset = input.readInt8();
        glyph.xadvance = input.readByte();
        glyph.width = input.readByte();
        glyph.height = input.readByte();
        // A duplicate id overwrites the earlier record, so the last record for an id wins.
        characters.insert_or_assign(id, glyph);
    }
    return std::make_shared<Font>(sprite, base, lineHeight, std::move(characters));
}

std::shared_ptr<Font> readGrid(tools::ByteReader& input, const std::shared_ptr<Sprite>& sprite,
                               const std::string& name, AssetBudget& budget) {
    const int32_t cellWidth = input.readByte("the cell width");
    const int32_t cellHeight = input.readByte("the cell height");
    const int32_t spacing = input.readByte("the spacing");
    const int32_t textBytes = input.readUInt16("the characters' length");
    input.require(textBytes, "the characters");
    // The text as read and as code units, while the glyphs are built.
    budget.charge(3 * int64_t{textBytes});
    const std::u16string text = tools::toUtf16(input.readString(textBytes));
    // Checked before the sheet's size is divided by the cell size below.
    if (cellWidth == 0 || cellHeight == 0) {
        throw Error("Invalid font cell size " + std::to_string(cellWidth) + " x " +
                    std::to_string(cellHeight) + " in font " + tools::printable(name));
    }
    if (!sprite) {
        const std::string shown = tools::printable(name);
        throw Error(std::string("Missing glyph sheet ") + FontChunk::SHEET_PREFIX + shown +
                    " for grid font " + shown);
    }
    // Whole cells of the sheet: a 128 x 64 sheet with 8 x 8 cells gives 8 rows and 16 columns.
    const int32_t rows = toInt(static_cast<double>(sprite->height()) / cellHeight);
    const int32_t columns = toInt(static_cast<double>(sprite->width()) / cellWidth);
    // Charges no more glyphs than there are cells and code units: 128 cells and 95 characters
    // charge 95 glyphs.
    budget.charge(std::min<int64_t>(int64_t{rows} * columns, static_cast<int64_t>(text.size())),
                  RomLimits::GLYPH_BYTES);
    Font::Characters characters;
    size_t n = 0;
    // Cells past the last character get no glyph, so the walk ends there.
    for (int32_t row = 0; row < rows && n < text.size(); ++row) {
        // n counts UTF-16 code units, so a character written as a surrogate pair takes two cells.
        for (int32_t column = 0; column < columns && n < text.size(); ++column, ++n) {
            FontGlyph glyph;
            glyph.x = column * cellWidth;
            glyph.y = row * cellHeight;
            glyph.width = cellWidth;
            glyph.height = cellHeight;
            glyph.xadvance = cellWidth + spacing;
            // A character that repeats takes the later cell.
            characters.insert_or_assign(text[n], glyph);
        }
    }
    // A grid font uses the cell height for both base and line height.
    return std::make_shared<Font>(sprite, cellHeight, cellHeight, std::move(characters));
}

} // namespace

std::shared_ptr<Font> FontChunk::getFont(const std::shared_ptr<Sprite>& sprite,
                                         AssetBudget& budget) const {
    tools::ByteReader input(*data, PAYLOAD);
    switch (input.readByte("the font type")) {
    case GLYPH_TABLE:
        return readGlyphTable(input, sprite, budget);
    case GRID:
        return readGrid(input, sprite, name, budget);
    default:
        // An unknown type is not an error here; the caller gets null.
        return nullptr;
    }
}

FontChunk FontChunk::encode(std::string name, const Font& font) {
    std::vector<int32_t> ids;
    ids.reserve(font.characters.size());
    for (const auto& [id, glyph] : font.characters) {
        ids.push_back(id);
    }
    // Sorted so the records come out in ascending code order whatever order the map iterates in.
    std::sort(ids.begin(), ids.end());
    // Checked before the count is narrowed to its u16 field.
    requireAtMost(ids.size(), 0xFFFF, "Too many glyphs", "font " + name);
    tools::ByteWriter output;
    output.writeByte(GLYPH_TABLE);
    output.writeByte(font.base);
    output.writeByte(font.lineHeight);
    output.writeUInt16(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) {
        const FontGlyph& glyph = font.characters.at(id);
        output.writeUInt16(id);
        output.writeUInt16(glyph.x);
        output.writeUInt16(glyph.y);
        output.writeInt8(toInt(glyph.xoffset));
        output.writeInt8(toInt(glyph.yoffset));
        output.writeByte(toInt(glyph.xadvance));
        output.writeByte(glyph.width);
        output.writeByte(glyph.height);
    }
    return FontChunk(std::move(name), std::make_shared<tools::Bytes>(output.take()));
}

FontChunk FontChunk::grid(std::string name, int32_t cellWidth, int32_t cellHeight, int32_t spacing,
                          std::string_view characters) {
    // The limit applies to the UTF-8 byte length, which is also what the u16 field stores, not to
    // the number of characters.
    requireAtMost(characters.size(), 0xFFFF, "Too many characters", "font " + name, " bytes");
    tools::ByteWriter output;
    output.writeByte(GRID);
    output.writeByte(cellWidth);
    output.writeByte(cellHeight);
    output.writeByte(spacing);
    output.writeUInt16(static_cast<int32_t>(characters.size()));
    output.writeString(characters);
    return FontChunk(std::move(name), std::make_shared<tools::Bytes>(output.take()));
}

} // namespace morv::rom
