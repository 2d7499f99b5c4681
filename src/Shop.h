#pragma once

// Shop: the screen between attempts and between levels. Behind its texts a
// live level of the same map replays every recorded attempt; the player picks
// one of four units and hires it into a new level through a transition.

#include "morv/State.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameMain;

namespace morv {
class Bitmap;
class FrameBuffer;
} // namespace morv

class Shop : public morv::State {
public:
    struct Item {
        std::int32_t price;
        std::string id;
        std::string sp;
        std::u16string info;
    };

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
};
