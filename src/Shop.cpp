/*
 * Runs the shop screen: a level without a player plays behind a row of four unit offers and the
 * selected one's details. The constructor builds that level from the incoming level's map name,
 * data and recorded attempts, and marks every affordable unit as known. update advances the level
 * and the pulse of the selection frame. onButton either moves the selection or calls hire. hire
 * charges the price and hands a transition to a new level with the chosen unit, on the next map
 * when go_next is set.
 */
#include "src/Shop.h"

#include "morv/FrameBuffer.h"
#include "morv/MORV.h"
#include "morv/Paint.h"
#include "morv/Sprite.h"
#include "morv/audio/AudioMixer.h"
#include "morv/input/ControllerEvent.h"
#include "morv/tools/Utf16.h"
#include "src/Assets.h"
#include "src/GameMain.h"
#include "src/Prompt.h"
#include "src/TheEnd.h"
#include "src/Transition.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Flyer.h"
#include "src/entities/units/Shooter.h"
#include "src/entities/units/Tank.h"
#include "src/shared/GameData.h"
#include "src/shared/Utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using morv::input::ControllerButton;
using morv::input::ControllerEvent;

// The selection moves over this many places whatever the offer holds.
constexpr std::int32_t PLACES = 4;

// Linear search of the known unit ids; the shop shows a unit's description only once it is known.
bool known(const GameData& data, const std::string& id) {
    return std::find(data.known_units.begin(), data.known_units.end(), id) !=
           data.known_units.end();
}

// Maps a place in the offer to the unit hired there: 1 Shooter, 2 Tank, 3 Flyer, and 0 or any
// other index a Dasher.
std::shared_ptr<entities::units::UnitEntity> unitFor(std::int32_t index) {
    switch (index) {
    case 1:
        return std::make_shared<entities::units::Shooter>();
    case 2:
        return std::make_shared<entities::units::Tank>();
    case 3:
        return std::make_shared<entities::units::Flyer>();
    default:
        return std::make_shared<entities::units::Dasher>();
    }
}

} // namespace

std::vector<Shop::Item> Shop::offer() {
    return {
        {0, "ram", "sp_unit",
         u"Таран: Не имеет оружия,\nно способен атаковать врагов\nи некоторые сооружения,\n"
         u"врезаясь в них своим телом"},
        {100, "shooter", "sp_shooter",
         u"Стрелок: Не очень быстр,\nно владеет огнестрельным\nоружием"},
        {500, "tank", "sp_tank_v",
         u"Танк: Медленный, но обладает\nкрепкой броней и мощным оружием"},
        {1000, "flyer", "sp_flyer",
         u"Летун: Способен облетать\nпрепятствия по воздуху\nи атаковать наземные цели"},
    };
}

Shop::Shop(morv::MORV& console, const GameMain& from, bool go_next)
    : State(console), game(std::make_shared<GameMain>(console, from.map_name, from.data, nullptr,
                                                      from.prev_recorded)),
      go_next(go_next), items(offer()) {
    GameData& data = *game->data;
    for (const Item& item : items) {
        // A unit becomes known once the money reaches its price, and the known check stops an id
        // from being added twice.
        if (!known(data, item.id) && item.price <= data.money) {
            data.known_units.push_back(item.id);
        }
    }
    controllerEvent = [this](const ControllerEvent& event) { onButton(event); };
}

void Shop::update(double dt) {
    game->update(dt);
    // Kept within one turn: the pulse is the same, and its precision too.
    phase = std::fmod(phase + 2 * std::numbers::pi * dt, 2 * std::numbers::pi);
}

void Shop::render(morv::FrameBuffer& frameBuffer) {
    game->render(frameBuffer);
    frameBuffer.scrollY = 0;
    frameBuffer.scrollX = 0;

    const morv::Font& font = Assets::font(morv);
    const double width = frameBuffer.width();
    const double height = frameBuffer.height();
    Utils::text_shadow(frameBuffer, font, u"** МАГАЗИН **", width * 0.5, 40, 0.5, 0.5);

    for (size_t i = 0; i < items.size(); ++i) {
        // Each item sits in the middle of its quarter of the width: on 256 pixels, item 2 is at 2
        // * 64 + 32 = 160.
        const double x = static_cast<double>(i) * (width * 0.25) + width * 0.25 * 0.5;
        if (static_cast<std::int32_t>(i) == selected_item) {
            // The frame grows and shrinks by up to 3 pixels with the phase, which advances 2π per
            // second, so it pulses once a second.
            const double s = std::sin(phase);
            const double w = 50 + 3 * s;
            const double h = 60 + 3 * s;
            const double yc = morv.height() * 0.5 + 5;
            const std::int32_t left = frameBuffer.round(x + 1 - w * 0.5);
            const std::int32_t top = frameBuffer.round(yc - h * 0.5);
            const std::int32_t frameWidth = frameBuffer.round(w);
            const std::int32_t frameHeight = frameBuffer.round(h);
            morv::Paint::recti(frameBuffer, left, top, frameWidth, frameHeight, 29, 1);
        }
        draw_item(frameBuffer, items[i], x, morv.height() * 0.5);
    }

    const Item* item = selected();
    if (item == nullptr) {
        return;
    }
    const GameData& data = *game->data;
    Utils::text_shadow(frameBuffer, font, known(data, item->id) ? item->info : u"[нет данных]", 4,
                       height * 0.5 + 50);
    // The hire prompt appears only when the money covers the price, the same test hire makes.
    const std::u16string bottom = item->price <= data.money
                                      ? Prompt::startKey(morv) + u" - Нанять"
                                      : std::u16string(u"[нужно больше золота]");
    Utils::text_shadow(frameBuffer, font, bottom, width * 0.5, height - 4, 0.5, 1.0);
}

void Shop::draw_item(morv::Bitmap& bitmap, const Item& item, double x, double y) const {
    morv::Sprite::sprite_pivot_xy(bitmap, Assets::sprite(morv, ITEM_BACKGROUND), x, y);
    const bool affordable = item.price <= game->data->money;
    // An unaffordable unit shows the lock in place of its sprite.
    morv::Sprite::sprite_pivot_xy(bitmap, Assets::sprite(morv, affordable ? item.sp : LOCK), x, y);
    std::u16string price = u"•";
    price += morv::tools::toUtf16(std::to_string(item.price));
    Utils::text_shadow(bitmap, Assets::font(morv), price, x, y + 25, 0.5, 0.5);
}

const Shop::Item* Shop::selected() const {
    return selected_item >= 0 && static_cast<size_t>(selected_item) < items.size()
               ? &items[static_cast<size_t>(selected_item)]
               : nullptr;
}

void Shop::onButton(const ControllerEvent& event) {
    if (event.kind != ControllerEvent::Kind::BUTTON_DOWN) {
        return;
    }
    switch (event.button) {
    case ControllerButton::LEFT:
    case ControllerButton::RIGTH: {
        const std::int64_t step = event.button == ControllerButton::LEFT ? -1 : 1;
        // The selection wraps over PLACES: LEFT from 0 gives ((0 - 1) % 4 + 4) % 4 = 3.
        selected_item =
            static_cast<std::int32_t>(((selected_item + step) % PLACES + PLACES) % PLACES);
        audio->play(Assets::SELECT_SOUND);
        break;
    }
    case ControllerButton::START:
        hire();
        break;
    default:
        break;
    }
}

void Shop::hire() {
    const Item* item = selected();
    GameData& data = *game->data;
    // hired_ stops a second press from charging again or starting another transition before the
    // handover completes.
    if (hired_ || item == nullptr || item->price > data.money) {
        return;
    }
    // With no next map to go to, the hire leads to the victory screen and no money is taken.
    if (go_next && (!game->next || game->next->empty())) {
        hired_ = true;
        morv.setState(std::make_shared<Transition>(morv, game, std::make_shared<TheEnd>(morv)));
        return;
    }
    std::shared_ptr<entities::units::UnitEntity> unit = unitFor(selected_item);
    // Going on, the new level starts the next map with no recording passed on; staying, it replays
    // the same map with the recordings so far.
    auto level = go_next ? std::make_shared<GameMain>(morv, *game->next, game->data, unit, nullptr)
                         : std::make_shared<GameMain>(morv, game->map_name, game->data, unit,
                                                      game->prev_recorded);
    // Taken once the new level stands, so that a map the level cannot use
    // fails with the money as it was.
    data.money -= item->price;
    hired_ = true;
    morv.setState(std::make_shared<Transition>(morv, game, level));
}
