#include "tools/romtool/RomJson.h"

#include "morv/Error.h"
#include "morv/Font.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"
#include "morv/tools/Printable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace romtool {

namespace {

using json = nlohmann::ordered_json;

// Writes JSON as nlohmann's dump with an indent of 2 lays it out: an empty
// array or object as "[]" or "{}", any other with each element on a line of
// its own, indented by two spaces a level, and separated by ",". Every piece
// goes to the stream at once; the first failure of the stream is raised.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : _out(out) {}

    void beginObject() { open(false, '{'); }
    void endObject() { close('}'); }
    void beginArray() { open(true, '['); }
    void endArray() { close(']'); }

    // A member's key, which its value follows. Keys are plain words that
    // JSON writes as they are.
    void key(std::string_view key) {
        element();
        put("\"");
        put(key);
        put("\": ");
    }

    // Any string, escaped by nlohmann itself (so exactly as dump escapes
    // it), bytes that are not UTF-8 replaced; then DEL and the C1 controls,
    // which JSON may hold raw but a terminal acts on, as \u escapes too.
    void string(const std::string& text) {
        beforeValue();
        const std::string dumped = json(text).dump(-1, ' ', false, json::error_handler_t::replace);
        const std::string_view rest = dumped;
        size_t from = 0;
        for (size_t i = 0; i < rest.size(); ++i) {
            const auto c = static_cast<unsigned char>(rest[i]);
            // The dump is valid UTF-8: 0xC2 always leads a character there.
            const bool c1 =
                c == 0xC2 && i + 1 < rest.size() && static_cast<unsigned char>(rest[i + 1]) <= 0x9F;
            if (c != 0x7F && !c1) {
                continue;
            }
            put(rest.substr(from, i - from));
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x",
                          static_cast<unsigned>(c1 ? static_cast<unsigned char>(rest[i + 1]) : c));
            put(escape);
            i += c1 ? 1 : 0;
            from = i + 1;
        }
        put(rest.substr(from));
    }
    // A string of printable ASCII but '"' and '\', which needs no escapes.
    void plainString(std::string_view text) {
        beforeValue();
        put("\"");
        put(text);
        put("\"");
    }

    template <typename Integer>
    void number(Integer value) {
        beforeValue();
        std::array<char, 24> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        put({digits.data(), static_cast<size_t>(end - digits.data())});
    }

    void null() {
        beforeValue();
        put("null");
    }

    // The newline after the document, then the flush.
    void finish() {
        put("\n");
        errno = 0;
        _out.flush();
        if (!_out) {
            failed();
        }
    }

private:
    // An open array or object: whether it is an array, and whether it has
    // no element yet.
    struct Level {
        bool array = false;
        bool empty = true;
    };
    static constexpr size_t MAX_DEPTH = 8;

    void put(std::string_view piece) {
        errno = 0;
        _out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        if (!_out) {
            failed();
        }
    }

    [[noreturn]] void failed() const {
        const int error = errno;
        std::string message = "cannot write the description";
        if (error != 0) {
            message += ": ";
            message += std::strerror(error);
        }
        throw morv::Error(message);
    }

    // What starts an element of the open array or object: its separator,
    // its own line and its indent.
    void element() {
        Level& level = _levels[_depth - 1];
        put(level.empty ? "\n" : ",\n");
        level.empty = false;
        indent(_depth);
    }

    // A value is an element of its own in an array; in an object it follows
    // its key, and at the top it stands alone.
    void beforeValue() {
        if (_depth > 0 && _levels[_depth - 1].array) {
            element();
        }
    }

    void indent(size_t depth) {
        static constexpr std::string_view SPACES = "                ";
        static_assert(SPACES.size() == 2 * MAX_DEPTH);
        put(SPACES.substr(0, 2 * depth));
    }

    void open(bool array, char bracket) {
        if (_depth == MAX_DEPTH) {
            throw std::logic_error("JSON nested deeper than the writer's levels");
        }
        beforeValue();
        put({&bracket, 1});
        _levels[_depth++] = Level{array, true};
    }

    void close(char bracket) {
        const bool empty = _levels[--_depth].empty;
        if (!empty) {
            put("\n");
            indent(_depth);
        }
        put({&bracket, 1});
    }

    std::ostream& _out;
    std::array<Level, MAX_DEPTH> _levels{};
    size_t _depth = 0;
};

// What the writer is describing, for the error when memory runs out: an
// asset's kind and name, or (without a name) a part of the description.
struct Place {
    const char* what = "the palette";
    const std::string* name = nullptr;
};

std::string describe(const Place& place) {
    std::string text = place.what;
    if (place.name != nullptr) {
        text += ' ';
        text += morv::tools::printableQuoted(*place.name);
    }
    return text;
}

void writePalette(JsonWriter& w, const morv::Palette& palette) {
    w.beginArray();
    for (const morv::Color32& c : palette.colors) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(c.hash & 0xFFFFFF));
        w.plainString(text);
    }
    w.endArray();
}

void writeSprites(JsonWriter& w, const morv::SpriteMap& sprites, Place& place) {
    w.beginArray();
    for (const auto& [name, sprite] : sprites) {
        if (!sprite) {
            continue;
        }
        place = {"sprite", &name};
        w.beginObject();
        w.key("name");
        w.string(name);
        w.key("width");
        w.number(sprite->width());
        w.key("height");
        w.number(sprite->height());
        w.key("frames");
        w.number(sprite->frames().size());
        w.key("animations");
        w.beginArray();
        for (const auto& [animation, range] : sprite->animations) {
            w.string(animation);
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
}

void writeTilesets(JsonWriter& w, const morv::TilesetMap& tilesets, Place& place) {
    w.beginArray();
    for (const auto& [name, tileset] : tilesets) {
        if (!tileset) {
            continue;
        }
        place = {"tileset", &name};
        w.beginObject();
        w.key("name");
        w.string(name);
        w.key("tileWidth");
        w.number(tileset->tileWidth());
        w.key("tileHeight");
        w.number(tileset->tileHeight());
        w.key("count");
        w.number(tileset->numTiles());
        w.endObject();
    }
    w.endArray();
}

// The name under which the Rom holds a tile set: the first in name order
// whose entry is that very set, found in O(log n) (a scan of the tile sets
// for each map took 17 s on an image of 32,766 sets and 32,768 maps).
// 16 bytes a tile set.
class TilesetNames {
public:
    explicit TilesetNames(const morv::TilesetMap& tilesets) {
        _entries.reserve(tilesets.size());
        for (const auto& [name, tileset] : tilesets) {
            if (tileset) {
                _entries.emplace_back(tileset.get(), &name);
            }
        }
        // By set, then by name: the first of a set's entries is its first
        // name in the map's order.
        std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
            if (a.first != b.first) {
                return std::less<>()(a.first, b.first);
            }
            return *a.second < *b.second;
        });
    }

    // Null for none, and for a set the Rom does not hold.
    const std::string* find(const std::shared_ptr<morv::Tileset>& tileset) const {
        if (!tileset) {
            return nullptr;
        }
        const auto at = std::lower_bound(
            _entries.begin(), _entries.end(), tileset.get(),
            [](const Entry& e, const morv::Tileset* t) { return std::less<>()(e.first, t); });
        return at != _entries.end() && at->first == tileset.get() ? at->second : nullptr;
    }

private:
    using Entry = std::pair<const morv::Tileset*, const std::string*>;
    std::vector<Entry> _entries;
};

void writeTilemaps(JsonWriter& w, const morv::Rom& rom, Place& place) {
    w.beginArray();
    if (!rom.tilemaps->empty()) {
        const TilesetNames tilesetNames(*rom.tilesets);
        for (const auto& [name, map] : *rom.tilemaps) {
            if (!map) {
                continue;
            }
            place = {"tilemap", &name};
            w.beginObject();
            w.key("name");
            w.string(name);
            w.key("tileset");
            if (const std::string* tileset = tilesetNames.find(map->tileset)) {
                w.string(*tileset);
            } else {
                w.null();
            }
            w.key("hTiles");
            w.number(map->hTiles());
            w.key("vTiles");
            w.number(map->vTiles());
            w.endObject();
        }
    }
    w.endArray();
}

void writeFonts(JsonWriter& w, const morv::FontMap& fonts, Place& place) {
    w.beginArray();
    for (const auto& [name, font] : fonts) {
        if (!font) {
            continue;
        }
        place = {"font", &name};
        w.beginObject();
        w.key("name");
        w.string(name);
        w.key("lineHeight");
        w.number(font->lineHeight);
        w.key("glyphs");
        w.number(font->characters.size());
        w.endObject();
    }
    w.endArray();
}

void writeData(JsonWriter& w, const morv::DataMap& data, Place& place) {
    w.beginArray();
    for (const auto& [name, bytes] : data) {
        place = {"data", &name};
        w.beginObject();
        w.key("name");
        w.string(name);
        w.key("bytes");
        w.number(bytes ? bytes->size() : 0);
        w.endObject();
    }
    w.endArray();
}

void writeAudio(JsonWriter& w, const morv::AudioMap& audio, Place& place) {
    w.beginArray();
    for (const auto& [name, sound] : audio) {
        if (!sound) {
            continue;
        }
        place = {"audio", &name};
        w.beginObject();
        w.key("name");
        w.string(name);
        w.key("channels");
        w.number(sound->channels());
        w.key("rate");
        w.number(sound->rate());
        w.key("bitsPerSample");
        w.number(sound->bps());
        w.key("frames");
        w.number(sound->length());
        w.endObject();
    }
    w.endArray();
}

} // namespace

void writeRomJson(const morv::Rom& rom, std::ostream& out) {
    Place place;
    try {
        JsonWriter w(out);
        w.beginObject();
        w.key("palette");
        writePalette(w, rom.palette);
        place = {"the sprites"};
        w.key("sprites");
        writeSprites(w, *rom.sprites, place);
        place = {"the tile sets"};
        w.key("tilesets");
        writeTilesets(w, *rom.tilesets, place);
        place = {"the tile maps"};
        w.key("tilemaps");
        writeTilemaps(w, rom, place);
        place = {"the fonts"};
        w.key("fonts");
        writeFonts(w, *rom.fonts, place);
        place = {"the data"};
        w.key("data");
        writeData(w, *rom.data, place);
        place = {"the sounds"};
        w.key("audio");
        writeAudio(w, *rom.audio, place);
        w.endObject();
        place = {"the end of the description"};
        w.finish();
    } catch (const std::bad_alloc&) {
        throw morv::Error("out of memory describing " + describe(place));
    }
}

} // namespace romtool
