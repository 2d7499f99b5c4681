// The program's entry: the process's arguments for the window attributes,
// the SDL backend, then ProcessEntry, which never returns.

#include "src/ProcessEntry.h"

#include "kit/System.h"
#include "kit/sdl/SdlBackend.h"

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    kit::System::setArguments(argc, argv);
    std::unique_ptr<kit::sdl::SdlBackend> backend;
    try {
        backend = std::make_unique<kit::sdl::SdlBackend>();
    } catch (const std::exception& error) {
        // Without a backend there is no message box.
        std::fprintf(stderr, "Error: %s\n", error.what());
        return ProcessEntry::ERROR_EXIT_CODE;
    }
    ProcessEntry::run();
    return 0;
}
