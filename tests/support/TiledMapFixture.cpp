/*
 * Writes Tiled JSON as text by joining strings. object and tileLayer make single records,
 * objectGroup and map join records with commas, and withObjects nests a collision layer and an
 * object group into a map. Names and extra keys are pasted in as they are, so callers must pass
 * text that is already valid JSON. bytesOf views a string's bytes without copying them, so the
 * string must outlive the span.
 */
#include "tests/support/TiledMapFixture.h"

#include "morv/Tileset.h"
#include "morv/tools/Base64.h"

#include <cstdio>

namespace test::tiled {

namespace {

// Enough digits that the number reads back as the same double.
std::string number(double v) {
    char text[32];
    // %.17g gives enough significant digits for any double to read back exactly; 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string joined(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& r : records) {
        // The separator goes before every record except the first, so {a, b} gives "a, b" and an
        // empty list gives "".
        out += (out.empty() ? "" : ", ") + r;
    }
    return out;
}

std::string more(const std::string& extra) {
    // An empty extra adds nothing, so the record closes right after its fixed keys.
    return extra.empty() ? "" : ", " + extra;
}

} // namespace

std::string cells(const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> bytes;
    for (uint32_t g : gids) {
        // Low byte first: gid 1 becomes the bytes 1, 0, 0, 0, which encode as AQAAAA==.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(g >> shift));
        }
    }
    return morv::tools::Base64::encode(bytes);
}

std::string tileLayer(const std::string& name, int width, int height,
                      const std::vector<uint32_t>& gids, const std::string& extra) {
    return R"({"type": "tilelayer", "name": ")" + name + R"(", "width": )" + std::to_string(width) +
           R"(, "height": )" + std::to_string(height) + R"(, "encoding": "base64", "data": ")" +
           cells(gids) + "\"" + more(extra) + "}";
}

std::string object(const std::string& type, double x, double y, double width, double height,
                   const std::string& extra) {
    return R"({"type": ")" + type + R"(", "x": )" + number(x) + R"(, "y": )" + number(y) +
           R"(, "width": )" + number(width) + R"(, "height": )" + number(height) + more(extra) +
           "}";
}

std::string objectGroup(const std::vector<std::string>& objects) {
    return R"({"type": "objectgroup", "name": "objects", "objects": [)" + joined(objects) + "]}";
}

std::string map(const std::vector<std::string>& layers, const std::string& extra) {
    return R"({"layers": [)" + joined(layers) + "]" + more(extra) + "}";
}

std::string withObjects(const std::vector<std::string>& objects, const std::string& extra) {
    // Four zero gids fill the 2 x 2 layer, one per cell.
    return map({tileLayer("collision", 2, 2, {0, 0, 0, 0}), objectGroup(objects)}, extra);
}

std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::shared_ptr<morv::Tileset> tiles(int count) {
    // Each 8 x 8 tile takes 64 bytes, so the default of 29 tiles takes 1856.
    return std::make_shared<morv::Tileset>(
        8, 8, std::make_shared<morv::Tileset::Bytes>(static_cast<size_t>(count) * 64));
}

} // namespace test::tiled
