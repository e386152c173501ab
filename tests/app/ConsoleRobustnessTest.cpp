// Whatever a QA script throws at the console in a running level — every public
// operation with odd arguments, every button, every QA setter at its limits,
// scene loads mid-level — the game answers and keeps running.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Widgets.h"
#include "support/TempFolder.h"

namespace {

// The empty entry stands for a call without arguments. The rest cover both ends of the 32-bit
// range, a number beyond it, decimals, a bool, quoted text, and two or three arguments at once to
// get the count wrong.
const std::vector<std::string> kOddArguments = {
    "", "0", "-1", "1", "2147483647", "-2147483648", "99999999999", "1.5", "-0.0", "1e30", "true", "\"\"", "\"Head\"",
    "0 0", "1 true", "-5 false", "3 3 3"};

// Returns copies of the names rather than object pointers, because a tap or a command can load
// another scene and take the objects away while the caller is still going through the list.
std::vector<std::string> ButtonNames() {
    std::vector<std::string> names;
    for (engine::SceneObject* o : engine::Engine::Objects())
        if (o->GetComponent<engine::Button>()) names.push_back(o->name);
    return names;
}

}  // namespace

TEST(ConsoleRobustness, EveryOperationAndButtonWithOddArgumentsInEveryScene) {
    // Each scene gets a new folder and console, so saves and preferences spoilt in one round do
    // not reach the next.
    for (const char* scene : {"GamePlay", "SplashScreen", "MainMenu"}) {
        testsupport::TempFolder dir;
        std::ostringstream out;
        app::ConsoleOptions options;
        options.dataDir = dir.Path().string();
        options.scene = scene;
        options.seed = 5;
        app::Console console(options, out);
        console.Execute("frames 2");
        // Guards the loops below: with an empty operation list they would run nothing and the test
        // would still pass.
        ASSERT_GT(engine::Operations::Names().size(), 10u);
        if (std::string(scene) == "GamePlay") {
            ASSERT_GT(ButtonNames().size(), 5u);
        }
        for (const std::string& op : engine::Operations::Names()) {
            for (const std::string& args : kOddArguments) {
                // For `0 0` the line ends in ` 0 0`, two arguments; for the empty entry no
                // trailing space is added.
                console.Execute("call " + op + (args.empty() ? "" : " " + args));
                // A frame after every command lets work put off to the next frame run before the
                // following command arrives.
                console.Execute("frames 1");
            }
        }
        // The list is taken once, before the first tap. If a tap hides a button or changes the
        // scene, later names are merely refused, which the protocol check below accepts.
        for (const std::string& name : ButtonNames()) {
            console.Execute("tap " + name);
            console.Execute("frames 1");
        }
        // Most fields get values of the wrong type here, so both the refusals and the writes at
        // the limits are exercised, each followed by a frame that has to live with the result.
        for (const engine::LiveSection* section : engine::LiveState::Sections())
            for (const engine::LiveField& field : section->fields)
                for (const char* value : {"-2147483648", "2147483647", "0", "-1", "1e30", "true", "\"x\"", "null"}) {
                    console.Execute("set " + section->name + "." + field.name + " " + value);
                    console.Execute("frames 1");
                }
        // The earlier steps may have ended in another scene. Loading GamePlay gives all three
        // rounds the same place to finish, which the check of `scene` below relies on.
        console.Execute("load GamePlay");
        console.Execute("frames 30");
        console.Execute("shoot Head");
        console.Execute("wait 2");

        // Still running and still speaking the protocol.
        const size_t before = out.str().size();
        console.Execute("state");
        std::string last = out.str().substr(before);
        ASSERT_EQ(last.rfind("= ", 0), 0u) << scene << ": " << last;
        // Cuts the two characters `= ` in front and the newline at the end, hence size minus 3: `=
        // {}` with its newline is 5 characters, and 2 are kept. A second line of output would make
        // the parse fail.
        auto state = nlohmann::json::parse(last.substr(2, last.size() - 3));
        EXPECT_EQ(state["scene"], "GamePlay") << scene;
        // Goes through everything printed since the console was created, so a stray line from any
        // earlier command fails here too.
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            const bool known = line.rfind("seed ", 0) == 0 || line.rfind("scene ", 0) == 0 ||
                               line.rfind("log ", 0) == 0 || line.rfind("event ", 0) == 0 ||
                               line.rfind("= ", 0) == 0 || line.rfind("! ", 0) == 0;
            ASSERT_TRUE(known) << scene << ": " << line;
        }
    }
}

// Random scripts over the same vocabulary: scene loads in the middle of
// results, shots at whatever stands, settings at their limits, in any order.
TEST(ConsoleRobustness, RandomScriptsKeepTheGameRunning) {
    // The seed drives both the game and the choice of commands, so a failing seed replays the same
    // script.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        testsupport::TempFolder dir;
        std::ostringstream out;
        app::ConsoleOptions options;
        options.dataDir = dir.Path().string();
        options.scene = "GamePlay";
        options.seed = seed;
        app::Console console(options, out);
        std::vector<std::string> vocabulary = {"frames 1", "frames 7", "wait 0.5", "shoot Head", "shoot Torso",
                                               "shoot Legs", "aim Head", "key back", "state", "load GamePlay",
                                               "load MainMenu", "set GameManager.CurrentLevel 20",
                                               "set GameManager.CurrentLevel 3", "set GameManager.CurrentLevel 0",
                                               "set GameManager.CurrentPlayer 8", "set GameManager.SessionStatus 1",
                                               "set GameManager.isretry true", "set GameManager.RandomintForRetry 40",
                                               "setpref SelectedGun 7", "setpref coins 2147483647"};
        // Each operation is added bare, with one integer, and with an integer and a bool, so many
        // calls have the wrong number or type of arguments and must be refused without harm.
        for (const std::string& op : engine::Operations::Names()) {
            vocabulary.push_back("call " + op);
            vocabulary.push_back("call " + op + " 0");
            vocabulary.push_back("call " + op + " 1 true");
        }
        // The state must not be zero, since the shifts below would then give zero forever. The
        // multiplier is odd, so a seed other than zero cannot be multiplied to zero in 32 bits.
        uint32_t x = seed * 2654435761u;
        for (int i = 0; i < 1500; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const std::string& command = vocabulary[x % vocabulary.size()];
            // About one step in eleven first taps every button present at that moment; the others
            // loop over an empty list. The names are fetched anew because earlier commands may
            // have changed the scene.
            for (const std::string& button : (x % 11 == 0) ? ButtonNames() : std::vector<std::string>{})
                console.Execute("tap " + button);
            console.Execute(command);
        }
        const size_t before = out.str().size();
        console.Execute("scene");
        // After 1500 steps the console must still answer a plain query, and the answer must be the
        // first thing it prints.
        EXPECT_EQ(out.str().substr(before).rfind("= ", 0), 0u) << "seed " << seed;
    }
}

// `wait` is bounded by the frames it would run, as `frames` is: with a small
// step a large wait would block the console for hours.
TEST(ConsoleRobustness, AWaitPastTheFrameCapIsRefused) {
    struct Case {
        double dt;
        const char* command;
        bool refused;
    };
    const Case cases[] = {
        {0.0001, "wait 1000000", true},     // ten billion frames
        {0.0001, "wait 10000.001", true},   // one frame past the cap
        {1.0 / 60, "wait 2000000", true},   // past the seconds bound: its own refusal
        {0.0001, "wait 0.01", false},       // 100 frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        testsupport::TempFolder dir;
        std::ostringstream out;
        app::ConsoleOptions options;
        options.dataDir = dir.Path().string();
        options.scene = "SplashScreen";
        options.dt = c.dt;
        app::Console console(options, out);
        // Measured after construction, so the lines printed by the console's start are not taken
        // for an answer to the command.
        const std::size_t before = out.str().size();
        console.Execute(c.command);
        const std::string said = out.str().substr(before);
        if (c.refused) {
            EXPECT_EQ(said.rfind("! ", 0), 0u) << said;
            // When the first newline is also the last character, exactly one line was printed.
            EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        } else {
            // An accepted wait runs frames, and those may log, so only a refusal is ruled out here
            // instead of asking for silence.
            EXPECT_EQ(said.find("! "), std::string::npos) << said;
        }
    }
}

// Only the window's log file folds repeats; the console prints every line.
TEST(ConsoleRobustness, ARepeatedLogLineIsPrintedEveryTime) {
    testsupport::TempFolder dir;
    std::ostringstream out;
    app::ConsoleOptions options;
    options.dataDir = dir.Path().string();
    options.scene = "SplashScreen";
    app::Console console(options, out);
    // Puts the game into the lost state beforehand, so that the first of the three calls already
    // counts as a repeat and warns like the others.
    console.Execute("set GameManager.GameStatus \"Loose\"");
    const std::size_t before = out.str().size();
    for (int i = 0; i < 3; ++i) console.Execute("call GameManager.GameLoose 0");
    const std::string line = "log warning Game loose being called multiple times !\n";
    // The whole output is compared, so a folded repeat, a missing line or an extra one fails.
    EXPECT_EQ(out.str().substr(before), line + line + line);
}
