/*
 * Runs the configuration and the application under one handler that turns any escaping error into
 * a message box and the error exit code.
 */
#include "src/ProcessEntry.h"

#include "src/ApplicationMain.h"
#include "src/MORVConfig.h"

#include "kit/Exit.h"
#include "kit/System.h"

#include <exception>
#include <string>

namespace {

// A missing text is shown as "null"; the box is shown before the process ends.
[[noreturn]] void fail(const char* text) {
    kit::System::showMessageBox("Error", text != nullptr ? text : "null");
    kit::System::exit(ProcessEntry::ERROR_EXIT_CODE);
}

} // namespace

void ProcessEntry::run() {
    guard([] {
        MORVConfig::init();
        ApplicationMain::main();
    });
}

void ProcessEntry::guard(const std::function<void()>& body) {
    try {
        body();
    } catch (const kit::Exit&) {
        // A backend that may not end the process unwinds instead: no error.
        throw;
    } catch (const std::exception& error) {
        fail(error.what());
    } catch (...) {
        fail(nullptr);
    }
}
