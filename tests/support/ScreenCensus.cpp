/*
 * Tracks, through weak pointers, which screens of a running console have existed and which are
 * still alive. Each look() starts from the console's current state, and note() follows the screens
 * it holds: a Transition's from and to, and the game behind a Shop or LevelSuccess. note() counts
 * a screen into seen_ once, the first time it is inserted. alive() later locks each remembered
 * pointer, counts the ones that still exist and drops the rest.
 */
#include "tests/support/ScreenCensus.h"

#include "src/GameMain.h"
#include "src/LevelSuccess.h"
#include "src/Menu.h"
#include "src/Shop.h"
#include "src/TheEnd.h"
#include "src/Transition.h"

#include "morv/MORV.h"
#include "morv/extra/Splash.h"

namespace test {

namespace {

// The types are tested in this order, so a screen matching more than one of them is counted only
// once, under the first match; anything else lands in others.
void count(ScreenCensus::Count& count, const morv::State& screen) {
    if (dynamic_cast<const GameMain*>(&screen) != nullptr) {
        ++count.levels;
    } else if (dynamic_cast<const Shop*>(&screen) != nullptr) {
        ++count.shops;
    } else if (dynamic_cast<const Transition*>(&screen) != nullptr) {
        ++count.transitions;
    } else {
        ++count.others;
    }
}

} // namespace

const char* screenName(const morv::State& screen) {
    if (dynamic_cast<const GameMain*>(&screen) != nullptr) {
        return "GameMain";
    }
    if (dynamic_cast<const Shop*>(&screen) != nullptr) {
        return "Shop";
    }
    if (dynamic_cast<const Transition*>(&screen) != nullptr) {
        return "Transition";
    }
    if (dynamic_cast<const Menu*>(&screen) != nullptr) {
        return "Menu";
    }
    if (dynamic_cast<const LevelSuccess*>(&screen) != nullptr) {
        return "LevelSuccess";
    }
    if (dynamic_cast<const TheEnd*>(&screen) != nullptr) {
        return "TheEnd";
    }
    if (dynamic_cast<const morv::extra::Splash*>(&screen) != nullptr) {
        return "Splash";
    }
    return "State";
}

void ScreenCensus::look(const morv::MORV& console) {
    note(console.state());
}

// The owner-based set compares by control block and not by address, so a screen reached twice is
// counted once. The recursion still runs for a screen already known, because its held screens may
// have changed since. For example, a Transition from a Shop holding level L to a level M notes
// four screens and adds 1 transition, 1 shop and 2 levels to seen_ if all are new.
void ScreenCensus::note(const std::shared_ptr<morv::State>& screen) {
    if (!screen) {
        return;
    }
    if (screens_.insert(screen).second) {
        count(seen_, *screen);
    }
    if (auto* transition = dynamic_cast<Transition*>(screen.get())) {
        note(transition->from);
        note(transition->to);
    } else if (auto* shop = dynamic_cast<Shop*>(screen.get())) {
        note(shop->game);
    } else if (auto* success = dynamic_cast<LevelSuccess*>(screen.get())) {
        note(success->game);
    }
}

ScreenCensus::Count ScreenCensus::alive() {
    Count live;
    for (auto it = screens_.begin(); it != screens_.end();) {
        // The lock keeps the screen alive while it is being classified; a pointer that has expired
        // is erased, so the set shrinks to live screens.
        if (const std::shared_ptr<morv::State> screen = it->lock()) {
            count(live, *screen);
            ++it;
        } else {
            it = screens_.erase(it);
        }
    }
    return live;
}

} // namespace test
