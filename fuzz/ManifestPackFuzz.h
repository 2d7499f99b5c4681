#pragma once

// The input layout of manifest_pack_fuzz: a manifest's text, then the files
// of the folder it is read in, each after a line "\n@@@ NAME\n" and up to
// the next such line. A NAME of 1 to 32 letters, digits, '.', '_' and '-'
// (not "." or "..") names a file; other names, and files past the 16th, are
// dropped.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline constexpr std::string_view FILE_MARK = "\n@@@ ";
inline constexpr size_t MAX_FILES = 16;
inline constexpr size_t MAX_NAME = 32;

struct PackFile {
    std::string name;
    std::span<const uint8_t> bytes;
};

struct PackInput {
    std::string_view manifest;
    std::vector<PackFile> files;
};

inline bool fileName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

inline PackInput splitPackInput(std::span<const uint8_t> input) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    PackInput split;
    size_t mark = text.find(FILE_MARK);
    split.manifest = text.substr(0, mark);
    while (mark != std::string_view::npos) {
        const size_t nameAt = mark + FILE_MARK.size();
        const size_t lineEnd = text.find('\n', nameAt);
        if (lineEnd == std::string_view::npos) {
            break;
        }
        const size_t next = text.find(FILE_MARK, lineEnd);
        const size_t end = next == std::string_view::npos ? text.size() : next;
        const std::string_view name = text.substr(nameAt, lineEnd - nameAt);
        if (fileName(name) && split.files.size() < MAX_FILES) {
            split.files.push_back(
                {std::string(name), input.subspan(lineEnd + 1, end - lineEnd - 1)});
        }
        mark = next;
    }
    return split;
}

// The input that splits into that manifest and those files.
inline std::vector<uint8_t> joinPackInput(std::string_view manifest,
                                          const std::vector<PackFile>& files) {
    std::vector<uint8_t> out(manifest.begin(), manifest.end());
    for (const PackFile& f : files) {
        out.insert(out.end(), FILE_MARK.begin(), FILE_MARK.end());
        out.insert(out.end(), f.name.begin(), f.name.end());
        out.push_back('\n');
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());
    }
    return out;
}

} // namespace fuzz
