/*
 * Validates the attributes before the window keeps them, then builds the stage from the checked
 * width, height and background colour.
 */
#include "kit/Window.h"

#include "kit/Error.h"

#include <cstdio>
#include <string>

namespace kit {

namespace {

// Checks the attributes against the WindowAttributes ranges in a fixed order (size, frame rate,
// position, context) and throws kit::Error naming the first bad group.
WindowAttributes checked(WindowAttributes attributes) {
    using A = WindowAttributes;
    if (!A::sizeInRange(attributes.width) || !A::sizeInRange(attributes.height)) {
        throw Error("Invalid window size " + std::to_string(attributes.width) + "x" +
                    std::to_string(attributes.height));
    }
    if (!A::frameRateInRange(attributes.frameRate)) {
        // %g: 1e-300 must not read "0.000000".
        char text[32];
        std::snprintf(text, sizeof text, "%g", attributes.frameRate);
        throw Error(std::string("Invalid frame rate ") + text);
    }
    if ((attributes.x && !A::positionInRange(*attributes.x)) ||
        (attributes.y && !A::positionInRange(*attributes.y))) {
        // An unset coordinate prints as 0 in the message.
        throw Error("Invalid window position " + std::to_string(attributes.x.value_or(0)) + "," +
                    std::to_string(attributes.y.value_or(0)));
    }
    if (!A::antialiasingInRange(attributes.context.antialiasing) ||
        !A::colorDepthInRange(attributes.context.colorDepth)) {
        throw Error("Invalid rendering context: antialiasing " +
                    std::to_string(attributes.context.antialiasing) + ", colour depth " +
                    std::to_string(attributes.context.colorDepth));
    }
    return attributes;
}

} // namespace

// attributes_ is declared before fullscreen_ and stage_, which read it, so checked runs first and
// a bad attribute throws before any stage is made.
Window::Window(Application& application, WindowAttributes attributes)
    : application_(application), attributes_(checked(std::move(attributes))),
      fullscreen_(attributes_.fullscreen),
      stage_(std::make_unique<Stage>(attributes_.width, attributes_.height,
                                     attributes_.context.background, this)) {}

} // namespace kit
