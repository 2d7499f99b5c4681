/*
 * Reads a GIMP palette as text, one line at a time. Blank lines may come before the required "GIMP
 * Palette" header. After it, comments and the Name: and Columns: lines are skipped, and every
 * other line must start with three numbers from 0 to 255. Each colour gets the next 1-based index
 * in both a list and a hash map. indexOf answers from that map, with 0 meaning the colour is
 * absent.
 */
#include "tools/pack/PaletteFile.h"

#include "morv/Error.h"
#include "morv/tools/Printable.h"
#include "tools/pack/FileBytes.h"
#include "tools/pack/Hex.h"

#include <sstream>
#include <string>

namespace romtool {

namespace {

// Trims spaces, tabs and the carriage return of CRLF files; a line of blanks alone becomes empty.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

PaletteFile PaletteFile::read(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = FileBytes::read(file);
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
}

PaletteFile PaletteFile::parse(std::string_view text, const std::filesystem::path& file) {
    PaletteFile palette;
    bool header = false;
    size_t lineNumber = 0;
    size_t start = 0;
    // The <= reads a final line with no newline. Empty text gives one empty line and then the
    // "file is empty" error.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        const auto fail = [&](const std::string& what) {
            return morv::Error(morv::tools::printable(file.string()) + ":" +
                               std::to_string(lineNumber) + ": " + what);
        };
        if (!header) {
            if (line.empty()) {
                continue;
            }
            if (line != "GIMP Palette") {
                throw fail("not a GIMP palette (its first line must be \"GIMP Palette\")");
            }
            header = true;
            continue;
        }
        if (line.empty() || line[0] == '#' || startsWith(line, "Name:") ||
            startsWith(line, "Columns:")) {
            continue;
        }
        // Only three fields are read, so anything after them on the line, such as a colour name,
        // is ignored.
        std::istringstream fields{std::string(line)};
        int rgb[3];
        for (int& c : rgb) {
            std::string field;
            fields >> field;
            size_t used = 0;
            // stoi throws on an empty or non-numeric field and on overflow; "12x" parses but fails
            // the used == size test.
            try {
                c = std::stoi(field, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != field.size() || c < 0 || c > 255) {
                throw fail("expected a colour as three numbers from 0 to 255");
            }
        }
        // For example, 255 128 0 packs to 0xFF8000.
        const uint32_t colour = static_cast<uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
        // Indexes start at 1, so any nonzero answer means the colour is already present.
        if (const int earlier = palette.indexOf(colour); earlier != 0) {
            throw fail("colour " + Hex::colour(colour) + " repeats index " +
                       std::to_string(earlier) + "; every colour must be unique");
        }
        if (palette._colours.size() == MAX_COLOURS) {
            throw fail("more than 255 colours");
        }
        palette._colours.push_back(colour);
        // The index is the list's new length: the first colour gets 1, the 255th gets 255.
        palette._index.emplace(colour, static_cast<int>(palette._colours.size()));
    }
    if (!header) {
        throw morv::Error(morv::tools::printable(file.string()) +
                          ": not a GIMP palette (the file is empty)");
    }
    if (palette._colours.empty()) {
        throw morv::Error(morv::tools::printable(file.string()) + ": the palette has no colours");
    }
    return palette;
}

int PaletteFile::indexOf(uint32_t rgb) const {
    const auto found = _index.find(rgb);
    return found == _index.end() ? 0 : found->second;
}

} // namespace romtool
