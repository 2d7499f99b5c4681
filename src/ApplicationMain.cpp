/*
 * Wires the window, the kit's preloader and the visible preloader into one chain. The kit
 * preloader's progress drives the visible preloader, the kit preloader's completion starts it, and
 * the visible preloader's completion calls start() with the window's stage. Window settings are
 * layered: windowAttributes() first, then config, then the command line, so a later source
 * overrides an earlier one. create() then blocks in the loop and exits with its result.
 */
#include "src/ApplicationMain.h"

#include "src/DocumentClass.h"

#include "kit/Application.h"
#include "kit/Event.h"
#include "kit/Preloader.h"
#include "kit/Stage.h"
#include "kit/System.h"
#include "kit/Window.h"

#include <memory>

void ApplicationMain::main() {
    create(std::nullopt);
}

void ApplicationMain::create(const std::optional<Config>& config) {
    kit::Application app;
    for (const auto& [key, value] : meta()) {
        app.setMeta(key, value);
    }
    kit::WindowAttributes attributes = windowAttributes();
    // Config and command-line values are applied only when the application has no window yet;
    // otherwise createWindow gets the defaults unchanged.
    if (app.window() == nullptr) {
        if (config) {
            for (const auto& [name, value] : *config) {
                attributes.set(name, value);
            }
        }
        kit::System::parseArguments(attributes);
    }
    app.createWindow(attributes);

    // The callbacks capture this local by reference, which holds only while create() is still
    // running, that is, throughout exec().
    kit::Preloader preloader;
    app.preloader().onProgress.add(
        [&preloader](int loaded, int total) { preloader.update(loaded, total); });
    app.preloader().onComplete.add([&preloader] { preloader.start(); });
    kit::Stage* stage = &app.window()->stage();
    // The stage is captured as a pointer by value, so this callback does not depend on create()'s
    // other locals.
    preloader.onComplete.add([stage] { start(*stage); });
    app.preloader().load();

    const int result = app.exec();
    kit::System::exit(result);
}

void ApplicationMain::start(kit::Stage& stage) {
    std::shared_ptr<kit::DisplayObjectContainer> current =
        std::dynamic_pointer_cast<kit::DisplayObjectContainer>(stage.getChildAt(0));
    // When the first child is not a container, the cast yields null and a new movie clip becomes
    // the root instead.
    if (!current) {
        current = stage.addChild(std::make_shared<kit::MovieClip>());
    }
    DocumentClass::create(*current);
    // Sent only after the document has booted, so any listener added during boot receives this
    // resize.
    stage.dispatchEvent(kit::Event(kit::Event::RESIZE, false, false));
    if (stage.window() != nullptr && stage.window()->fullscreen()) {
        stage.dispatchEvent(
            kit::FullScreenEvent(kit::FullScreenEvent::FULL_SCREEN, false, false, true, true));
    }
}

kit::WindowAttributes ApplicationMain::windowAttributes() {
    kit::WindowAttributes attributes;
    attributes.allowHighDPI = false;
    attributes.alwaysOnTop = false;
    attributes.borderless = false;
    attributes.frameRate = 60;
    attributes.fullscreen = false;
    attributes.height = 720;
    attributes.hidden = false;
    attributes.maximized = false;
    attributes.minimized = false;
    attributes.resizable = true;
    attributes.title = "Skarnel";
    attributes.width = 768;
    // Position is left unset rather than set to zero.
    attributes.x = std::nullopt;
    attributes.y = std::nullopt;

    kit::ContextAttributes& context = attributes.context;
    context.antialiasing = 0;
    context.background = 0xFFFFFF;
    context.colorDepth = 32;
    context.depth = true;
    context.hardware = true;
    context.stencil = true;
    context.type.clear();
    context.vsync = false;
    return attributes;
}

// Built once, on the first call; the vector keeps the order in which create() applies each entry.
const std::vector<std::pair<std::string, std::string>>& ApplicationMain::meta() {
    static const std::vector<std::pair<std::string, std::string>> entries = {
        {"build", "12"},
        {"company", "Orvint"},
        {"file", "game"},
        {"name", "Dez"},
        {"packageName", "dev.orvint.pelvane"},
        {"version", "1.0.0"},
    };
    return entries;
}
