/*
 * Runs the title menu: a logo, two entries and a marker on the current one. render draws on a
 * frame cleared to colour 3 and stacks the entries around three quarters of the height. onButton
 * moves the selection with UP and DOWN, wrapping at both ends. On START it either starts a
 * play-through through startGame or powers the console off, depending on the entry.
 */
#include "src/Menu.h"

#include "morv/Font.h"
#include "morv/FrameBuffer.h"
#include "morv/MORV.h"
#include "morv/Sprite.h"
#include "morv/audio/AudioMixer.h"
#include "morv/input/ControllerEvent.h"
#include "src/Assets.h"
#include "src/GameMain.h"
#include "src/Transition.h"
#include "src/entities/units/Dasher.h"
#include "src/shared/GameData.h"
#include "src/shared/Utils.h"

namespace {

using morv::input::ControllerButton;
using morv::input::ControllerEvent;

} // namespace

Menu::Menu(morv::MORV& console) : State(console), items{u"Новая игра", u"Выход"} {
    controllerEvent = [this](const ControllerEvent& event) { onButton(event); };
}

void Menu::render(morv::FrameBuffer& frameBuffer) {
    frameBuffer.clear(3);
    morv::Sprite::sprite_pivot_xy(frameBuffer, Assets::sprite(morv, LOGO),
                                  frameBuffer.width() * 0.5, frameBuffer.height() / 5.0);
    const morv::Font& font = Assets::font(morv);
    for (size_t i = 0; i < items.size(); ++i) {
        // The bullet marks the selected entry; the others get two spaces so the labels line up.
        const std::u16string prefix = static_cast<std::int32_t>(i) == current ? u"• " : u"  ";
        Utils::text_shadow(
            frameBuffer, font, prefix + items[i], morv.width() * 0.5,
            morv.height() * 0.75 - 8 + static_cast<double>(i) * (font.lineHeight + 2), 0.5, 0.5);
    }
}

void Menu::onButton(const ControllerEvent& event) {
    if (event.kind != ControllerEvent::Kind::BUTTON_DOWN) {
        return;
    }
    const auto count = static_cast<std::int32_t>(items.size());
    switch (event.button) {
    case ControllerButton::UP:
    case ControllerButton::DOWN:
        if (count > 0) {
            const std::int64_t step = event.button == ControllerButton::UP ? -1 : 1;
            // Adding count before the second modulo keeps the result non-negative: with two items
            // and current 0, UP gives ((0 - 1) % 2 + 2) % 2 = 1, the last entry.
            current = static_cast<std::int32_t>(((current + step) % count + count) % count);
        }
        // The sound plays even when there is nothing to move over.
        audio->play(Assets::SELECT_SOUND);
        break;
    case ControllerButton::START:
        if (current == 0) {
            startGame();
        } else if (current == 1) {
            morv.poweroff();
        }
        break;
    default:
        break;
    }
}

void Menu::startGame() {
    // The transition leaves the menu as the console holds it; a menu that is
    // not current has nothing to leave from.
    const std::shared_ptr<morv::State> self = morv.state();
    if (self.get() != this) {
        return;
    }
    // A new play-through starts with fresh game data, a Dasher as the player's unit and no
    // recorded attempt passed on.
    auto data = std::make_shared<GameData>();
    auto ram = std::make_shared<entities::units::Dasher>();
    auto level = std::make_shared<GameMain>(morv, FIRST_MAP, data, ram, nullptr);
    morv.setState(std::make_shared<Transition>(morv, self, level));
}
