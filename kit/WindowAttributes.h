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
        // A size or frame rate of 0 or less (or a size above MAX_SIZE).
        OUT_OF_RANGE,
    };

    static constexpr int MAX_SIZE = 16384;

    // Sets the window attribute of that name, else the context attribute of
    // that name, from a text parsed by the attribute's type: integers in
    // decimal or with a "0x" prefix, numbers in decimal, booleans "true" or
    // "false". On any result but OK nothing changes.
    SetResult set(std::string_view name, std::string_view value);
};

} // namespace kit
