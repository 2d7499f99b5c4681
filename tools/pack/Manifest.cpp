/*
 * Reads and validates cartridge.json into a list of chunk entries. The raw text is first checked
 * for nesting depth and for duplicate keys, then parsed. The root must be an object whose only key
 * is "chunks". Each chunk is checked against its kind's row in KINDS. A ChunkReader wraps the
 * entry with its error prefix to read typed values. Kind-specific fields are then filled in, and
 * the chunks keep their file order.
 */
#include "tools/pack/Manifest.h"

#include "morv/Error.h"
#include "morv/tools/BoundedFile.h"
#include "morv/tools/JsonNesting.h"
#include "morv/tools/Printable.h"
#include "tools/json/DuplicateKeys.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace romtool {

namespace {

using nlohmann::json;

// The keys a kind takes besides "kind" and "name": every required one must be present, and any
// other key is refused.
struct KindKeys {
    std::string_view name;
    ChunkKind kind;
    std::set<std::string_view> required;
    std::set<std::string_view> optional;
};

// TILEMAP has no row, so a manifest cannot name it and kindName falls back for it.
const KindKeys KINDS[] = {
    {"palette", ChunkKind::PALETTE, {"file"}, {}},
    {"tileset", ChunkKind::TILESET, {"file", "tileWidth", "tileHeight"}, {}},
    {"sprite", ChunkKind::SPRITE, {"file"}, {"duration"}},
    {"font", ChunkKind::FONT, {"cellWidth", "cellHeight", "characters"}, {"spacing"}},
    {"data", ChunkKind::DATA, {"file"}, {}},
    {"audio", ChunkKind::AUDIO, {"file"}, {}},
};

// Holds a reference to the JSON entry, so it must not outlive the loop iteration that made it.
class ChunkReader {
public:
    ChunkReader(const json& entry, std::string where) : _entry(entry), _where(std::move(where)) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw morv::Error(_where + ": " + what);
    }

    // The key in quotes followed by the complaint.
    [[noreturn]] void failKey(std::string_view key, std::string_view what) const {
        std::string message = "\"";
        message += key;
        message += "\" ";
        message += what;
        fail(message);
    }

    std::string text(std::string_view key) const {
        // at() throws if the key is absent; callers check has() or the required keys first.
        const json& v = _entry.at(std::string(key));
        if (!v.is_string()) {
            failKey(key, "must be a text");
        }
        return v.get<std::string>();
    }

    int number(std::string_view key, int min, int max) const {
        const json& v = _entry.at(std::string(key));
        // Checked as int64_t before narrowing, so 300 for a tile width, or 2^40, is reported
        // instead of wrapping.
        if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > max) {
            failKey(key, "must be a whole number from " + std::to_string(min) + " to " +
                             std::to_string(max));
        }
        return static_cast<int>(v.get<int64_t>());
    }

    std::string characters() const {
        const json& v = _entry.at("characters");
        if (v.is_string()) {
            return v.get<std::string>();
        }
        // A list is joined in order: ["ab", "cd"] gives "abcd", and an empty list gives an empty
        // text.
        std::string joined;
        if (v.is_array()) {
            for (const json& part : v) {
                if (!part.is_string()) {
                    fail("\"characters\" must be a text or a list of texts");
                }
                joined += part.get<std::string>();
            }
            return joined;
        }
        // fail never returns, so no value is needed after it.
        fail("\"characters\" must be a text or a list of texts");
    }

    bool has(std::string_view key) const { return _entry.contains(std::string(key)); }

private:
    const json& _entry;
    std::string _where;
};

// A key given twice in one object, the library keeping the last one, named
// with the chunk it is in.
std::string duplicateKey(const std::string& where, const tools::DuplicateKeys::Path& path,
                         const std::string& key) {
    // Matches only the path chunks → list item; a duplicate at the root or deeper carries no chunk
    // number.
    const bool inChunk =
        path.size() >= 2 && !path[0].inList && path[0].key == "chunks" && path[1].inList;
    // The path index counts from 0 and the messages from 1: index 2 is written "chunk 3: ".
    return where + (inChunk ? "chunk " + std::to_string(path[1].index + 1) + ": " : "") +
           "the key " + morv::tools::printableQuoted(key) + " is given twice";
}

} // namespace

// Linear scan of KINDS; any kind without a row there, which is only TILEMAP, is named "tilemap".
std::string_view kindName(ChunkKind kind) {
    for (const KindKeys& k : KINDS) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    return "tilemap";
}

std::string ManifestEntry::label() const {
    return std::string(kindName(kind)) + " " + morv::tools::printableQuoted(name);
}

std::vector<std::filesystem::path> Manifest::files() const {
    // The manifest comes first; fonts, which have no file, add nothing.
    std::vector<std::filesystem::path> files{file};
    for (const ManifestEntry& chunk : chunks) {
        if (!chunk.file.empty()) {
            files.push_back(chunk.file);
        }
    }
    return files;
}

Manifest Manifest::read(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes =
        morv::tools::BoundedFile::read(file, MAX_FILE_BYTES, "a manifest");
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
}

Manifest Manifest::parse(std::string_view text, const std::filesystem::path& file) {
    const std::string where = morv::tools::printable(file.string());
    try {
        morv::tools::JsonNesting::check(text, MAX_NESTING);
    } catch (const morv::Error& e) {
        throw morv::Error(where + ": " + e.what());
    }
    json root;
    try {
        // Done on the raw text, because once parsed the library keeps only the last of two equal
        // keys.
        tools::DuplicateKeys::check(
            text, [&](const tools::DuplicateKeys::Path& path, const std::string& key) {
                return duplicateKey(where + ": ", path, key);
            });
        root = json::parse(text);
    } catch (const json::exception& e) {
        // The library quotes what it read last, as it was.
        throw morv::Error(where + ": not valid JSON (" + morv::tools::printable(e.what()) + ")");
    }
    // Any second top-level key is refused, not ignored.
    if (!root.is_object() || !root.contains("chunks") || !root["chunks"].is_array() ||
        root.size() != 1) {
        throw morv::Error(where + ": expected an object whose only key is \"chunks\", a list");
    }
    const std::filesystem::path folder = file.parent_path();
    Manifest manifest;
    manifest.file = file;
    // Counts from 1, the numbering duplicateKey uses too.
    size_t number = 0;
    for (const json& entry : root["chunks"]) {
        ++number;
        std::string at = where + ": chunk " + std::to_string(number);
        if (!entry.is_object()) {
            throw morv::Error(at + ": expected an object");
        }
        if (!entry.contains("kind") || !entry["kind"].is_string()) {
            throw morv::Error(at + ": \"kind\" is missing");
        }
        const std::string kind = entry["kind"].get<std::string>();
        const KindKeys* keys = nullptr;
        for (const KindKeys& k : KINDS) {
            if (k.name == kind) {
                keys = &k;
            }
        }
        // A known name always matches a row; anything else, "tilemap" included, ends here.
        if (keys == nullptr) {
            throw morv::Error(at + ": unknown kind " + morv::tools::printableQuoted(kind) +
                              " (palette, tileset, sprite, font, data or audio)");
        }
        if (!entry.contains("name") || !entry["name"].is_string()) {
            throw morv::Error(at + ": \"name\" is missing");
        }
        ManifestEntry chunk;
        chunk.kind = keys->kind;
        chunk.name = entry["name"].get<std::string>();
        // Built after the name is read, so later errors name the chunk, e.g. chunk 3 (font "num").
        ChunkReader r(entry, at + " (" + chunk.label() + ")");
        // Checked against the name's byte length, not its character count.
        if (chunk.name.size() > 255) {
            r.fail("the name is longer than 255 bytes");
        }
        // Unknown keys are checked before required ones, so a typo such as "tilewidth" is reported
        // as an unknown key instead of a missing "tileWidth".
        for (const auto& [key, value] : entry.items()) {
            if (key != "kind" && key != "name" && !keys->required.contains(key) &&
                !keys->optional.contains(key)) {
                r.fail("unknown key " + morv::tools::printableQuoted(key));
            }
        }
        for (std::string_view key : keys->required) {
            if (!r.has(key)) {
                r.failKey(key, "is missing");
            }
        }
        // Only kinds that list "file" can reach here, since the unknown-key check refused it for
        // fonts.
        if (r.has("file")) {
            const std::string path = r.text("file");
            // A path ends at its first NUL for the system: it would name another file.
            if (path.find('\0') != std::string::npos) {
                r.failKey("file", "holds a NUL byte, which no path may");
            }
            // Relative paths resolve against the manifest's folder; an absolute one replaces the
            // folder, as std::filesystem's operator/ does.
            chunk.file = folder / path;
        }
        switch (chunk.kind) {
        case ChunkKind::TILESET:
            chunk.tileWidth = r.number("tileWidth", 1, 255);
            chunk.tileHeight = r.number("tileHeight", 1, 255);
            break;
        case ChunkKind::SPRITE:
            if (r.has("duration")) {
                // The upper bound keeps the value inside the int32_t field; when it is absent, the
                // default of 100 stays.
                chunk.duration = r.number("duration", 0, std::numeric_limits<int32_t>::max());
            }
            break;
        case ChunkKind::FONT:
            chunk.cellWidth = r.number("cellWidth", 1, 255);
            chunk.cellHeight = r.number("cellHeight", 1, 255);
            // An absent spacing is 0, unlike duration, which keeps its field's default.
            chunk.spacing = r.has("spacing") ? r.number("spacing", 0, 255) : 0;
            chunk.characters = r.characters();
            break;
        // Palette, data and audio chunks need nothing beyond their file.
        default:
            break;
        }
        manifest.chunks.push_back(std::move(chunk));
    }
    return manifest;
}

} // namespace romtool
