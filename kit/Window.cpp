#include "kit/Window.h"

#include "kit/Error.h"

#include <cmath>
#include <string>

namespace kit {

namespace {

WindowAttributes checked(WindowAttributes attributes) {
    if (attributes.width <= 0 || attributes.width > WindowAttributes::MAX_SIZE ||
        attributes.height <= 0 || attributes.height > WindowAttributes::MAX_SIZE) {
        throw Error("Invalid window size " + std::to_string(attributes.width) + "x" +
                    std::to_string(attributes.height));
    }
    if (!(attributes.frameRate > 0) || !std::isfinite(attributes.frameRate)) {
        throw Error("Invalid frame rate " + std::to_string(attributes.frameRate));
    }
    return attributes;
}

} // namespace

Window::Window(Application& application, WindowAttributes attributes)
    : application_(application), attributes_(checked(std::move(attributes))),
      fullscreen_(attributes_.fullscreen),
      stage_(std::make_unique<Stage>(attributes_.width, attributes_.height,
                                     attributes_.context.background, this)) {}

} // namespace kit
