#include "src/Shop.h"

#include "morv/Font.h"
#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/input/Controller.h"
#include "morv/input/ControllerEvent.h"
#include "src/Assets.h"
#include "src/GameMain.h"
#include "src/TheEnd.h"
#include "src/Transition.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Flyer.h"
#include "src/entities/units/Shooter.h"
#include "src/entities/units/Tank.h"
#include "src/shared/GameData.h"
#include "tests/src/GameTestConsole.h"
#include "tests/support/CleanState.h"
#include "tests/support/FrameImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using morv::input::ControllerButton;

constexpr int32_t KEY_A = 65;
constexpr int32_t KEY_D = 68;
constexpr int32_t KEY_ENTER = 13;

const std::vector<std::string> UNIT_SPRITES = {"sp_unit", "sp_shooter", "sp_tank_v", "sp_flyer"};

class ShopTest : public test::SeededState<7> {
protected:
    // A shop after an attempt on the first map, with that much gold.
    std::shared_ptr<Shop> open(int32_t money, bool go_next = false) {
        data->money = money;
        auto shop = std::make_shared<Shop>(*console, *lost, go_next);
        console->setState(shop);
        return shop;
    }

    const morv::FrameBuffer& drawn(const std::shared_ptr<Shop>& shop, const std::string& name) {
        console.frames(1);
        test::saveFrame(console.image(shop->frameBuffer), name);
        return shop->frameBuffer;
    }

    // Which picture the item's place shows: its unit, the lock, or "?".
    std::string slotShows(const morv::FrameBuffer& picture, int32_t index) {
        const double x = index * 64 + 32;
        std::vector<std::string> candidates = UNIT_SPRITES;
        candidates.push_back(Shop::LOCK);
        for (const std::string& name : candidates) {
            if (test::spriteMismatch(picture, Assets::sprite(*console, name), x, 120).empty()) {
                return name;
            }
        }
        return "?";
    }

    std::string shows(const morv::FrameBuffer& picture, std::u16string_view text, double x,
                      double y, double pivotX = 0, double pivotY = 0) {
        return test::textMismatch(picture, Assets::font(*console), text, x, y, pivotX, pivotY);
    }

    std::string showsDescription(const morv::FrameBuffer& picture, std::u16string_view text) {
        return shows(picture, text, 4, 170);
    }

    std::string showsBottomLine(const morv::FrameBuffer& picture, std::u16string_view text) {
        return shows(picture, text, 128, 236, 0.5, 1.0);
    }

    test::GameTestConsole console;
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
    std::shared_ptr<GameMain> lost = std::make_shared<GameMain>(
        *console, "intro", data, std::make_shared<entities::units::Dasher>());
};

TEST_F(ShopTest, TheFourItems) {
    const std::vector<Shop::Item> items = Shop::offer();
    ASSERT_EQ(items.size(), 4u);
    const std::vector<std::int32_t> prices = {0, 100, 500, 1000};
    const std::vector<std::string> ids = {"ram", "shooter", "tank", "flyer"};
    const std::vector<std::u16string> infos = {
        u"Таран: Не имеет оружия,\nно способен атаковать врагов\nи некоторые сооружения,\n"
        u"врезаясь в них своим телом",
        u"Стрелок: Не очень быстр,\nно владеет огнестрельным\nоружием",
        u"Танк: Медленный, но обладает\nкрепкой броней и мощным оружием",
        u"Летун: Способен облетать\nпрепятствия по воздуху\nи атаковать наземные цели"};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].price, prices[i]);
        EXPECT_EQ(items[i].id, ids[i]);
        EXPECT_EQ(items[i].sp, UNIT_SPRITES[i]);
        EXPECT_EQ(items[i].info, infos[i]);
        // Every character has its own glyph in the font: none falls back to
        // the blank.
        for (char16_t c : infos[i]) {
            if (c != u'\n') {
                EXPECT_TRUE(Assets::font(*console).characters.count(c)) << static_cast<int>(c);
            }
        }
    }
}

// Behind the shop a level of the same map without a player, sharing the
// play-through and the recorded attempts of the level that led here.
TEST_F(ShopTest, TheBackgroundLevel) {
    lost->rec_player();
    auto shop = open(0);
    ASSERT_NE(shop->game, nullptr);
    EXPECT_NE(shop->game, lost);
    EXPECT_EQ(shop->game->map_name, "intro");
    EXPECT_EQ(shop->game->player, nullptr);
    EXPECT_EQ(shop->game->data, data);
    EXPECT_EQ(shop->game->prev_recorded, lost->prev_recorded);
    EXPECT_EQ(shop->selected_item, 0);
    EXPECT_EQ(shop->phase, 0);
    EXPECT_FALSE(shop->go_next);
}

// With money 0 nothing new is revealed; the ram is selected, shown with its
// own sprite and description and offered, since it costs nothing; the other
// three show the lock.
TEST_F(ShopTest, WithNoGold) {
    auto shop = open(0);
    EXPECT_EQ(data->known_units, std::vector<std::string>{"ram"});
    const morv::FrameBuffer& picture = drawn(shop, "shop-money-0");
    EXPECT_EQ(slotShows(picture, 0), "sp_unit");
    for (int32_t i = 1; i < 4; ++i) {
        EXPECT_EQ(slotShows(picture, i), Shop::LOCK) << i;
    }
    EXPECT_EQ(shows(picture, u"** МАГАЗИН **", 128, 40, 0.5, 0.5), "");
    const std::vector<std::u16string> prices = {u"•0", u"•100", u"•500", u"•1000"};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shows(picture, prices[static_cast<size_t>(i)], i * 64 + 32, 145, 0.5, 0.5), "");
    }
    EXPECT_EQ(showsDescription(picture, Shop::offer()[0].info), "");
    EXPECT_EQ(showsBottomLine(picture, u"ENTER - Нанять"), "");
}

// 150 gold on opening reveals the shooter for good; a later shop with 20
// gold locks it (too dear now) but still describes it, and cannot hire it.
// The tank, never revealed, has no data.
TEST_F(ShopTest, RevealedUnitsStayKnown) {
    auto rich = open(150);
    EXPECT_EQ(data->known_units, (std::vector<std::string>{"ram", "shooter"}));
    rich->selected_item = 1;
    const morv::FrameBuffer& first = drawn(rich, "shop-money-150");
    EXPECT_EQ(slotShows(first, 1), "sp_shooter");
    EXPECT_EQ(slotShows(first, 2), Shop::LOCK);
    EXPECT_EQ(showsBottomLine(first, u"ENTER - Нанять"), "");

    auto poor = open(20);
    EXPECT_EQ(data->known_units, (std::vector<std::string>{"ram", "shooter"}));
    console.key(KEY_D);
    EXPECT_EQ(poor->selected_item, 1);
    const morv::FrameBuffer& later = drawn(poor, "shop-money-20-shooter");
    EXPECT_EQ(slotShows(later, 1), Shop::LOCK);
    EXPECT_EQ(showsDescription(later, Shop::offer()[1].info), "");
    EXPECT_EQ(showsBottomLine(later, u"[нужно больше золота]"), "");

    console.key(KEY_D);
    const morv::FrameBuffer& tank = drawn(poor, "shop-money-20-tank");
    EXPECT_EQ(slotShows(tank, 2), Shop::LOCK);
    EXPECT_EQ(showsDescription(tank, u"[нет данных]"), "");
    EXPECT_NE(showsDescription(tank, Shop::offer()[2].info), "");
}

// Enough gold for everything reveals everything, each unit once, in offer
// order.
TEST_F(ShopTest, RevealsInOfferOrderOnce) {
    data->known_units = {"ram", "tank"};
    open(5000);
    EXPECT_EQ(data->known_units, (std::vector<std::string>{"ram", "tank", "shooter", "flyer"}));
}

// LEFT and RIGTH move modulo 4, each playing "select" once; other buttons
// and buttons going up do nothing.
TEST_F(ShopTest, SelectionWrapsAndPlaysSelect) {
    struct Case {
        const char* what;
        std::function<void(test::GameTestConsole&)> press;
        int32_t from;
        int32_t to;
        size_t sounds;
    };
    const std::vector<Case> cases = {
        {"LEFT on the ram", [](auto& c) { c.tap(ControllerButton::LEFT); }, 0, 3, 1},
        {"RIGTH on the flyer", [](auto& c) { c.tap(ControllerButton::RIGTH); }, 3, 0, 1},
        {"A key", [](auto& c) { c.key(KEY_A); }, 0, 3, 1},
        {"D key", [](auto& c) { c.key(KEY_D); }, 1, 2, 1},
        {"left arrow", [](auto& c) { c.key(37); }, 2, 1, 1},
        {"right arrow", [](auto& c) { c.key(39); }, 2, 3, 1},
        {"five times RIGTH",
         [](auto& c) {
             for (int i = 0; i < 5; ++i) {
                 c.tap(ControllerButton::RIGTH);
             }
         },
         0, 1, 5},
        {"UP", [](auto& c) { c.tap(ControllerButton::UP); }, 2, 2, 0},
        {"A", [](auto& c) { c.tap(ControllerButton::A); }, 2, 2, 0},
        {"LEFT going up", [](auto& c) { c->ctrl(0)->release(ControllerButton::LEFT); }, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shop = open(0);
        shop->selected_item = c.from;
        c.press(console);
        EXPECT_EQ(shop->selected_item, c.to);
        EXPECT_EQ(console.sounds(*shop), std::vector<std::string>(c.sounds, "select"));
    }
}

TEST_F(ShopTest, StartOnAnUnaffordableItemChangesNothing) {
    auto shop = open(999);
    shop->selected_item = 3;
    console.key(KEY_ENTER);
    EXPECT_EQ(console->state(), shop);
    EXPECT_EQ(data->money, 999);
    EXPECT_TRUE(console.sounds(*shop).empty());
}

// After a death: the unit of the selected item on the same map with every
// attempt, through a transition from the background level (not the shop);
// the price is taken once however often START is pressed.
TEST_F(ShopTest, HiringAfterADeath) {
    struct Case {
        int32_t item;
        int32_t money;
        int32_t left;
        const char* unit;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, "entities.units.Dasher"},
        {1, 130, 30, "entities.units.Shooter"},
        {2, 500, 0, "entities.units.Tank"},
        {3, 1000, 0, "entities.units.Flyer"},
    };
    lost->rec_player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        auto shop = open(c.money);
        shop->selected_item = c.item;
        console.key(KEY_ENTER);
        auto transition = std::dynamic_pointer_cast<Transition>(console->state());
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->from, shop->game);
        auto level = std::dynamic_pointer_cast<GameMain>(transition->to);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->player, nullptr);
        EXPECT_EQ(level->player->className(), c.unit);
        EXPECT_EQ(level->map_name, "intro");
        EXPECT_EQ(level->data, data);
        EXPECT_EQ(level->prev_recorded, lost->prev_recorded);
        EXPECT_EQ(data->money, c.left);

        for (int32_t i = 0; i < 3; ++i) {
            console.key(KEY_ENTER);
            shop->controllerEvent(morv::input::ControllerEvent::BUTTON_DOWN(
                console->ctrl(0), ControllerButton::START));
            console.frames(10);
        }
        EXPECT_EQ(data->money, c.left);
        EXPECT_EQ(transition->to, level);
        console.frames(90);
        EXPECT_EQ(console->state(), level);
        EXPECT_EQ(data->money, c.left);
    }
}

// After a completed level: the next map without any attempts.
TEST_F(ShopTest, HiringForTheNextMap) {
    lost->rec_player();
    auto shop = open(100, true);
    shop->selected_item = 1;
    console.key(KEY_ENTER);
    auto transition = std::dynamic_pointer_cast<Transition>(console->state());
    ASSERT_NE(transition, nullptr);
    auto level = std::dynamic_pointer_cast<GameMain>(transition->to);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->map_name, "battle");
    EXPECT_EQ(level->player->className(), "entities.units.Shooter");
    ASSERT_NE(level->prev_recorded, nullptr);
    EXPECT_TRUE(level->prev_recorded->empty());
    EXPECT_NE(level->prev_recorded, lost->prev_recorded);
    EXPECT_EQ(data->money, 0);
}

// A shop for the next map after a map that names none has no map to hire
// for: START leads to the victory screen and takes nothing.
TEST_F(ShopTest, NoNextMapLeadsToTheVictory) {
    for (const std::optional<std::string>& next :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto shop = open(100, true);
        shop->game->next = next;
        console.key(KEY_ENTER);
        auto transition = std::dynamic_pointer_cast<Transition>(console->state());
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->from, shop->game);
        EXPECT_NE(std::dynamic_pointer_cast<TheEnd>(transition->to), nullptr);
        EXPECT_EQ(data->money, 100);
    }
}

// The frame around the selected item pulses once a second by 3 pixels
// around 50 x 60, centred 5 pixels below the middle: its border in colour
// 29, at phase 0 from (8, 95), a quarter turn later (53 x 63) from (6, 93).
TEST_F(ShopTest, TheSelectionFramePulses) {
    auto shop = open(0);
    morv::FrameBuffer& picture = shop->frameBuffer;
    shop->render(picture);
    test::saveFrame(console.image(picture), "shop-frame-phase-0");
    EXPECT_EQ(picture.get(8, 95), 29);
    EXPECT_EQ(picture.get(57, 95), 29);
    EXPECT_EQ(picture.get(8, 154), 29);
    EXPECT_EQ(picture.get(9, 96), 1);
    EXPECT_NE(picture.get(58, 95), 29);

    shop->phase = std::numbers::pi / 2;
    shop->render(picture);
    test::saveFrame(console.image(picture), "shop-frame-phase-quarter");
    EXPECT_EQ(picture.get(6, 93), 29);
    EXPECT_EQ(picture.get(58, 93), 29);
    EXPECT_EQ(picture.get(6, 155), 29);
    EXPECT_EQ(picture.get(7, 94), 1);

    // One turn a second, kept within one turn.
    shop->phase = 0;
    console.frames(15);
    EXPECT_NEAR(shop->phase, std::numbers::pi / 2, 1e-9);
    console.frames(60 * 10);
    EXPECT_NEAR(shop->phase, std::numbers::pi / 2, 1e-6);
}

// The background level runs while the shop is open: an attempt recorded
// before it replays from its start.
TEST_F(ShopTest, TheAttemptsReplayBehindIt) {
    console->setState(lost);
    for (int32_t i = 0; i < 30; ++i) {
        console->ctrl(0)->press(ControllerButton::UP);
        console.frames(1);
    }
    console->ctrl(0)->release(ControllerButton::UP);
    lost->rec_player();
    auto shop = open(0);
    const auto& replayed = lost->prev_recorded->front();
    std::vector<double> ys;
    for (int32_t i = 0; i < 30; ++i) {
        console.frames(1);
        ys.push_back(replayed->get<ecs::components::Pos>()->y);
    }
    EXPECT_GT(ys.front(), ys.back());
}

} // namespace
