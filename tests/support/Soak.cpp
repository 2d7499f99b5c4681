/*
 * Drives the whole program headless for a set number of frames with a seeded random player, and
 * checks at each new attempt that only the current level is alive. A frame callback notes screens
 * in a ScreenCensus, records each screen's name the first time it is reached, and treats every new
 * GameMain with a player as an attempt. It logs memory and census counts for each attempt. After
 * the run it gathers message boxes, an early end and a nonzero exit code as faults. Only once the
 * run's objects are destroyed does resetProcessState check the process.
 */
#include "tests/support/Soak.h"

#include "src/GameMain.h"
#include "src/Menu.h"
#include "src/entities/units/UnitEntity.h"
#include "src/shared/GameData.h"
#include "tests/support/CleanState.h"
#include "tests/support/ProgramRun.h"

#include "morv/MORV.h"

#include "kit/Keyboard.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>

namespace test {

namespace {

// One key or pad button of the random player: how likely it goes down in a
// frame while up, and up while down.
struct Control {
    InputStep step;
    double press;
    double release;
};

// Only the key code is set here; each caller sets down before the step is applied.
InputStep key(int code) {
    InputStep step;
    step.keyCode = code;
    return step;
}

// The pad control is named by number, so button(6) gives "BUTTON_6".
InputStep button(int n) {
    InputStep step;
    step.device = InputStep::Device::PAD;
    step.control = "BUTTON_" + std::to_string(n);
    return step;
}

// Mostly climbing the map with a shot now and then, wandering sideways, and
// the other keys and buttons the game binds (and a few it does not) pressed
// at random, START among them, so shops hire and screens move on.
std::vector<Control> controls() {
    using namespace kit::Keyboard;
    // Letters are taken as offsets from A, so W is A plus 22, which needs letter codes in alphabet
    // order. Over many frames a control is down for a share of about press / (press + release) of
    // the time: for W that is 0.08 / 0.1, or 80 %.
    return {
        {key(A + 'W' - 'A'), 0.08, 0.02},
        {key(A + 'S' - 'A'), 0.02, 0.1},
        {key(A), 0.04, 0.06},
        {key(A + 'D' - 'A'), 0.04, 0.06},
        {key(SPACE), 0.05, 0.2},
        {key(ENTER), 0.01, 0.3},
        {key(LEFT), 0.005, 0.3},
        {key(RIGHT), 0.005, 0.3},
        {key(UP), 0.005, 0.3},
        {key(DOWN), 0.005, 0.3},
        {key(A + 'K' - 'A'), 0.005, 0.3},
        {key(ESCAPE), 0.002, 0.3},
        {key(NUMPAD_0 + 1), 0.005, 0.3},
        {button(0), 0.01, 0.2},
        {button(6), 0.003, 0.3},
        {button(11), 0.01, 0.05},
        {button(13), 0.01, 0.1},
        {button(14), 0.01, 0.1},
        {button(20), 0.002, 0.3},
    };
}

class RandomPlayer {
public:
    // down_ runs parallel to controls_ and starts with every control up.
    RandomPlayer(InputPlayer& input, std::uint64_t seed)
        : input_(input), random_(seed), controls_(controls()), down_(controls_.size(), false) {}

    // The input before the next frame.
    void play(const morv::MORV& console) {
        // On the menu the random controls are first released, then only one key is toggled. UP
        // moves the cursor until entry 0 is current, and then ENTER is pressed. Because toggle
        // alternates, a press lands only every other frame.
        if (const auto* menu = dynamic_cast<const Menu*>(console.state().get())) {
            // The menu's second entry ends the program: only "Новая игра".
            releaseAll();
            toggle(menu->current == 0 ? kit::Keyboard::ENTER : kit::Keyboard::UP);
            return;
        }
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            // Each control flips with its press chance while up and its release chance while down,
            // and only a flip is sent as an input step.
            const double p = down_[i] ? controls_[i].release : controls_[i].press;
            if (chance(random_) < p) {
                down_[i] = !down_[i];
                InputStep step = controls_[i].step;
                step.down = down_[i];
                input_.apply(step);
            }
        }
    }

private:
    // Up steps go only to controls held down, so no key stays held while the menu is driven.
    void releaseAll() {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (down_[i]) {
                down_[i] = false;
                InputStep step = controls_[i].step;
                step.down = false;
                input_.apply(step);
            }
        }
    }

    // Alternately down and up, frame by frame.
    void toggle(int code) {
        InputStep step = key(code);
        // A single flag serves both menu keys, so the next toggle sends up whenever the previous
        // one sent down, whichever key that was.
        step.down = !menuKeyDown_;
        menuKeyDown_ = step.down;
        input_.apply(step);
    }

    InputPlayer& input_;
    std::mt19937_64 random_;
    std::vector<Control> controls_;
    std::vector<bool> down_;
    bool menuKeyDown_ = false;
};

// Finds the line starting with the field and a colon. For "VmRSS:   12345 kB", stol skips the
// spaces, stops at " kB" and gives 12345. It returns 0 when the file or the field is missing.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return 0;
}

std::string describe(const SoakAttempt& a) {
    std::ostringstream out;
    // Frames are turned into time at 60 a second: frame 7500 is 125 s, printed "2 min 5 s". KiB
    // are divided by 1024 and truncated into MiB.
    const int seconds = a.frame / 60;
    out << "attempt " << a.number << " at frame " << a.frame << " (" << seconds / 60 << " min "
        << seconds % 60 << " s): map " << a.map << ", " << a.unit << ", money " << a.money
        << "; alive: " << a.alive.levels << " level(s), " << a.alive.shops << " shop(s), "
        << a.alive.transitions << " transition(s), " << a.alive.others << " other screen(s); RSS "
        << a.rssKiB / 1024 << " MiB, peak " << a.peakKiB / 1024 << " MiB";
    return out.str();
}

} // namespace

long residentKiB() {
    return statusKiB("VmRSS");
}

long peakResidentKiB() {
    return statusKiB("VmHWM");
}

SoakResult runSoak(const SoakOptions& options) {
    SoakResult result;
    {
        // The run lives in this inner block, so the program and its screens are destroyed before
        // resetProcessState runs below.
        ProgramRun run(options.seed, InputScript());
        std::unique_ptr<RandomPlayer> player;
        ScreenCensus census;
        // Weakly, so that a new screen at a freed one's address is new.
        std::weak_ptr<morv::State> lastAttempt;
        std::weak_ptr<morv::State> lastScreen;
        // One level and nothing else: levels 1, shops 0, transitions 0, others 0.
        const ScreenCensus::Count only_the_level{1, 0, 0, 0};
        result.exitCode = run.run(options.frames, [&](morv::MORV& console) {
            ++result.frames;
            census.look(console);
            const std::shared_ptr<morv::State>& state = console.state();
            // The weak lastScreen makes a screen count as new only when the current state is a
            // different object. The name is added only the first time a screen of that kind is
            // reached.
            if (state && lastScreen.lock() != state) {
                lastScreen = state;
                const std::string name = screenName(*state);
                if (std::find(result.screens.begin(), result.screens.end(), name) ==
                    result.screens.end()) {
                    result.screens.push_back(name);
                }
            }
            const auto* level = dynamic_cast<const GameMain*>(state.get());
            // A level that stays current keeps its single attempt, because lastAttempt still locks
            // to it; the next GameMain object starts a new one.
            if (level != nullptr && level->player && lastAttempt.lock() != state) {
                lastAttempt = state;
                SoakAttempt a;
                a.number = static_cast<int>(result.attempts.size()) + 1;
                a.frame = run.backend().framesRun();
                a.map = level->map_name;
                a.unit = std::string(level->player->className());
                a.money = level->data ? level->data->money : 0;
                // census.look ran earlier in this frame, so the new level is already among the
                // screens counted. Anything beyond it that is still alive is recorded as a fault.
                a.alive = census.alive();
                a.rssKiB = residentKiB();
                a.peakKiB = peakResidentKiB();
                if (!(a.alive == only_the_level)) {
                    result.faults.push_back("still alive at the start of " + describe(a));
                }
                if (options.log != nullptr) {
                    *options.log << describe(a) << std::endl;
                }
                result.attempts.push_back(std::move(a));
            }
            if (!player) {
                // The player's seed is derived from options.seed by a fixed xor, so the same
                // options give the same input sequence.
                player = std::make_unique<RandomPlayer>(run.input(), options.seed ^ 0x5eed);
            }
            player->play(console);
        });
        // An error that reached the error box, or an end before the frames
        // ran out.
        for (const kit::headless::MessageBoxRecord& box : run.backend().messageBoxes()) {
            result.faults.push_back("message box \"" + box.title + "\": " + box.message);
        }
        // One frame hash per frame run, so fewer hashes than requested frames means the program
        // stopped early.
        if (run.frameHashes().size() < static_cast<std::size_t>(options.frames)) {
            result.faults.push_back("the program ended at frame " +
                                    std::to_string(run.frameHashes().size()));
        }
        if (result.exitCode != 0) {
            result.faults.push_back("exit code " + std::to_string(result.exitCode));
        }
    }
    try {
        // A failure resetProcessState reports by throwing becomes a fault instead of ending the
        // soak.
        resetProcessState();
    } catch (const std::exception& e) {
        result.faults.push_back(std::string("after the program: ") + e.what());
    }
    return result;
}

} // namespace test
