#pragma once

// ScreenCensus: which of the screens a run has shown are still alive. Each
// look() notes the console's current state and the screens it holds (a
// transition's two, the level behind a shop or a mission-complete screen),
// weakly; alive() counts those not yet freed. A level, shop or transition that
// nothing refers to any more must be gone, so after a hand-over the counts
// fall back to what the current screen holds.

#include <memory>
#include <set>

namespace morv {
class MORV;
class State;
} // namespace morv

namespace test {

// "GameMain", "Shop", "Transition", "Menu", "LevelSuccess", "TheEnd", "Splash",
// else "State".
const char* screenName(const morv::State& screen);

class ScreenCensus {
public:
    struct Count {
        int levels = 0;
        int shops = 0;
        int transitions = 0;
        // Menus, end screens, the splash.
        int others = 0;

        bool operator==(const Count&) const = default;
    };

    void look(const morv::MORV& console);
    // Forgets the screens already freed.
    Count alive();
    // Every screen noted so far, freed or not.
    const Count& seen() const { return seen_; }

private:
    void note(const std::shared_ptr<morv::State>& screen);

    std::set<std::weak_ptr<morv::State>, std::owner_less<>> screens_;
    Count seen_;
};

} // namespace test
