/*
 * Shows the mission-complete screen over the finished level, then moves on when START is pressed.
 * render draws the level, or a frame cleared to colour 1 when no level is held, with the title
 * centred and the continue prompt at the bottom. onButton acts only while this screen is the
 * console's current state. It records the player through the level, then hands a transition to
 * either a shop for the next map or the victory screen.
 */
#include "src/LevelSuccess.h"

#include "morv/FrameBuffer.h"
#include "morv/MORV.h"
#include "morv/input/ControllerEvent.h"
#include "src/Assets.h"
#include "src/GameMain.h"
#include "src/Prompt.h"
#include "src/Shop.h"
#include "src/TheEnd.h"
#include "src/Transition.h"
#include "src/shared/Utils.h"

LevelSuccess::LevelSuccess(morv::MORV& console, std::shared_ptr<GameMain> game)
    : State(console), game(std::move(game)) {
    controllerEvent = [this](const morv::input::ControllerEvent& event) { onButton(event); };
}

void LevelSuccess::render(morv::FrameBuffer& frameBuffer) {
    if (game) {
        game->render(frameBuffer);
    } else {
        frameBuffer.clear(1);
    }
    const morv::Font& font = Assets::font(morv);
    Utils::text_shadow(frameBuffer, font, u"Миссия Выполнена!", frameBuffer.width() * 0.5,
                       frameBuffer.height() * 0.5, 0.5, 0.5);
    Utils::text_shadow(frameBuffer, font, Prompt::startKey(morv) + u" - Продолжить",
                       frameBuffer.width() * 0.5, frameBuffer.height() - 2, 0.5, 1.0);
}

void LevelSuccess::onButton(const morv::input::ControllerEvent& event) {
    if (event.kind != morv::input::ControllerEvent::Kind::BUTTON_DOWN ||
        event.button != morv::input::ControllerButton::START || !game) {
        return;
    }
    // The console's own pointer gives the transition a shared owner of this screen. The check also
    // keeps a press that arrives after the handover from starting a second transition.
    const std::shared_ptr<morv::State> self = morv.state();
    if (self.get() != this) {
        return;
    }
    game->rec_player();
    std::shared_ptr<morv::State> following;
    // When next is unset or empty there is no next map to shop for, so the victory screen follows
    // directly.
    if (game->next && !game->next->empty()) {
        following = std::make_shared<Shop>(morv, *game, true);
    } else {
        following = std::make_shared<TheEnd>(morv);
    }
    morv.setState(std::make_shared<Transition>(morv, self, following));
}
