#pragma once

// ApplicationMain: takes the process from its entry to a running console. It
// sets the application's metadata, opens the one window (768 x 720, titled
// "Skarnel", 60 frames per second, resizable), runs the kit's preloader and
// loop, and ends the process with the loop's result. When the preloader
// completes, start() puts the document object on the stage, which boots the
// console, and sends the stage "resize" so that the picture is fitted before
// the first frame.

#include "kit/WindowAttributes.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {
class Stage;
}

class ApplicationMain {
public:
    // Attribute values by name, in order, as the command line gives them
    // ("width", "1000"); names that are no attribute are ignored.
    using Config = std::vector<std::pair<std::string, std::string>>;

    // create() without a config.
    [[noreturn]] static void main();
    // Metadata, the window from windowAttributes() changed by config and then
    // by the process's "--window-" arguments, the preloader, the loop; ends
    // the process with the loop's result.
    [[noreturn]] static void create(const std::optional<Config>& config);
    // The root container (the stage's first child when it is a container,
    // else a new movie clip), the document object on it, then "resize", and
    // "fullScreen" when the window is in full-screen mode.
    static void start(kit::Stage& stage);

    static kit::WindowAttributes windowAttributes();
    // The application's metadata, in the order it is set.
    static const std::vector<std::pair<std::string, std::string>>& meta();
};
