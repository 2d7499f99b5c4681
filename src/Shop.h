#pragma once

// Shop: the screen between attempts and between levels. Behind its texts a
// live level of the same map replays every recorded attempt; the player picks
// one of four units and hires it into a new level through a transition.
// A shop serves one visit: once a unit is hired it takes no further press.
// A shop for the next map, opened after a map that names none, leads to the
// victory screen instead and takes no price.

#include "morv/State.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameMain;

namespace morv {
class Bitmap;
class FrameBuffer;
namespace input {
struct ControllerEvent;
}
} // namespace morv

class Shop : public morv::State {
public:
    struct Item {
        std::int32_t price;
        std::string id;
        std::string sp;
        std::u16string info;
    };

    static constexpr const char* ITEM_BACKGROUND = "sp_ubg";
    static constexpr const char* LOCK = "sp_lock";

    // The four units on offer, in display order.
    static std::vector<Item> offer();

    // `game` is the level that leads here (lost, or completed when go_next).
    Shop(morv::MORV& console, const GameMain& game, bool go_next);

    void update(double dt) override;
    void render(morv::FrameBuffer& frameBuffer) override;
    // One item centred on (x, y).
    void draw_item(morv::Bitmap& bitmap, const Item& item, double x, double y) const;

    // The background level, without a player.
    std::shared_ptr<GameMain> game;
    bool go_next;
    std::int32_t selected_item = 0;
    std::vector<Item> items;
    double phase = 0;

private:
    void onButton(const morv::input::ControllerEvent& event);
    void hire();
    // The selected item, null when selected_item names none.
    const Item* selected() const;

    bool hired_ = false;
};
