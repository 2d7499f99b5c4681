#pragma once

// Menu: the title menu, the first screen after the start-up splash. It starts
// a new play-through or ends the program. It acts on button presses of any
// controller while it is the current screen; the press that starts a game
// hands over to a transition at once, so later presses reach that instead.

#include "morv/State.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morv {
class FrameBuffer;
namespace input {
struct ControllerEvent;
}
} // namespace morv

class Menu : public morv::State {
public:
    static constexpr const char* LOGO = "sp_logo";
    // The map every play-through starts on.
    static constexpr const char* FIRST_MAP = "intro";

    explicit Menu(morv::MORV& console);

    void render(morv::FrameBuffer& frameBuffer) override;

    std::vector<std::u16string> items;
    std::int32_t current = 0;

private:
    void onButton(const morv::input::ControllerEvent& event);
    void startGame();
};
