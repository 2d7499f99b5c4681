#pragma once

// WindowAttributes: the record a window is created from, with its rendering
// context's attributes, and the by-name setter that the command-line parser
// and configuration records use. A desktop window has no page element to live
// in and takes no start-up parameters, so there are no such fields. Depends
// on nothing of kit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

struct ContextAttributes {
    int antialiasing = 0;
    // The colour behind the stage's content, 0xRRGGBB.
    std::uint32_t background = 0xFFFFFF;
    int colorDepth = 32;
    bool depth = true;
    // false asks for a software renderer.
    bool hardware = true;
    bool stencil = true;
    // The renderer's name; empty lets the backend choose.
    std::string type;
    bool vsync = false;
};

struct WindowAttributes {
    // High-DPI drawing is always off: one stage pixel is one window pixel.
    bool allowHighDPI = false;
    bool alwaysOnTop = false;
    bool borderless = false;
    double frameRate = 60;
    bool fullscreen = false;
    int height = 600;
    bool hidden = false;
    bool maximized = false;
    bool minimized = false;
    bool resizable = true;
    std::string title;
    int width = 800;
    // No value: the backend places the window.
    std::optional<int> x;
    std::optional<int> y;
    ContextAttributes context;

    enum class SetResult {
        OK,
        UNKNOWN_NAME,
        // Not a number, or not "true" or "false", for the attribute's type.
        MALFORMED,
        // A number outside the attribute's range below.
        OUT_OF_RANGE,
    };

    // What a window can be given. A frame rate from one frame a second (any
    // slower and nothing moves while input waits for seconds) to 1000 (the
    // millisecond clock's resolution: faster frames would all read dt = 0, and
    // no display refreshes that often).
    static constexpr int MAX_SIZE = 16384;
    static constexpr double MIN_FRAME_RATE = 1;
    static constexpr double MAX_FRAME_RATE = 1000;
    // X11 places windows in signed 16-bit coordinates: further out a position
    // wraps around (and SDL reads some far values as "place it anywhere").
    static constexpr int MIN_POSITION = -32768;
    static constexpr int MAX_POSITION = 32767;
    // Samples per pixel (0: no multisampling) and bits per pixel: more than a
    // display offers is no request a renderer could honour.
    static constexpr int MAX_ANTIALIASING = 16;
    static constexpr int MAX_COLOR_DEPTH = 32;

    static constexpr bool sizeInRange(long long size) { return size > 0 && size <= MAX_SIZE; }
    static constexpr bool frameRateInRange(double rate) {
        // NaN compares false.
        return rate >= MIN_FRAME_RATE && rate <= MAX_FRAME_RATE;
    }
    static constexpr bool positionInRange(long long position) {
        return position >= MIN_POSITION && position <= MAX_POSITION;
    }
    static constexpr bool antialiasingInRange(long long samples) {
        return samples >= 0 && samples <= MAX_ANTIALIASING;
    }
    static constexpr bool colorDepthInRange(long long bits) {
        return bits > 0 && bits <= MAX_COLOR_DEPTH;
    }

    // Sets the window attribute of that name, else the context attribute of
    // that name, from a text parsed by the attribute's type: integers in
    // decimal or with a "0x" prefix, numbers in decimal, booleans "true" or
    // "false". On any result but OK nothing changes.
    SetResult set(std::string_view name, std::string_view value);
};

} // namespace kit
