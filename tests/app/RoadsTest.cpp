// Every road between the scenes, walked through the console as a player
// walks it: taps on the named buttons, waits, and shots at what is in sight.
// Each road starts in its own scene in a fresh data folder and names the
// scenes it passes through and what is on screen at its end.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Console.h"
#include "platform/engine/ProcessState.h"
#include "support/TempFolder.h"

namespace {

struct Road {
    const char* name;
    const char* from;
    std::vector<std::string> commands;
    std::vector<std::string> scenes;  // the `scene` lines, in order, the first scene included
    std::vector<std::pair<std::string, bool>> shown;  // objects on or off screen at the end
};

// A player's fire at the nearest zombie's head, a second apart, `times` times.
std::vector<std::string> Shots(int times) {
    std::vector<std::string> c;
    for (int i = 0; i < times; ++i) c.insert(c.end(), {"shoot Head", "wait 1"});
    return c;
}

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Walk {
    std::ostringstream out;
    std::unique_ptr<app::Console> console;
    Walk(const std::string& dataDir, const std::string& scene) {
        app::ConsoleOptions options;
        options.dataDir = dataDir;
        options.scene = scene;
        options.seed = 11;
        console = std::make_unique<app::Console>(options, out);
    }
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
        return found;
    }
};

const std::vector<Road>& Roads() {
    static const std::vector<Road> roads = {
        {"the splash moves on to the menu", "SplashScreen", {"wait 4"}, {"SplashScreen", "MainMenu"}, {}},
        {"play on the menu opens the map", "MainMenu", {"frames 2", "tap PlayButton", "frames 2"},
         {"MainMenu", "LevelSelection"}, {{"Level1", true}, {"Lock2", true}}},
        {"back on the map returns to the menu", "LevelSelection", {"frames 2", "tap BackButton", "frames 2"},
         {"LevelSelection", "MainMenu"}, {}},
        {"a level and play on the map open the shop", "LevelSelection",
         {"frames 2", "tap Level1", "tap PlayButton", "wait 1"}, {"LevelSelection", "PlayerSelection"}, {}},
        {"the second page of the map and back", "LevelSelection",
         {"frames 2", "tap Rightbtn", "frames 1"}, {"LevelSelection"}, {{"Level11", true}, {"Level1", false}}},
        {"back in the shop returns to the map", "PlayerSelection", {"frames 2", "tap BackButton", "frames 2"},
         {"PlayerSelection", "LevelSelection"}, {}},
        {"play in the shop opens the briefing", "PlayerSelection", {"frames 2", "tap playButton", "wait 1"},
         {"PlayerSelection", "CutScenZombie"}, {}},
        {"a gun the balance does not pay for shows the coin panel", "PlayerSelection",
         {"frames 2", "tap NextButton", "frames 1", "tap BuyButton", "frames 1"}, {"PlayerSelection"},
         {{"InsuffCoinsPanel", true}}},
        {"skip on the briefing starts the level", "CutScenZombie", {"frames 2", "tap SkipButton", "frames 2"},
         {"CutScenZombie", "GamePlay"}, {{"healthSlider", true}}},
        {"the briefing runs out into the level", "CutScenZombie", {"wait 53"}, {"CutScenZombie", "GamePlay"}, {}},
        {"help on the menu opens and closes", "MainMenu",
         {"frames 2", "tap HelpButton", "frames 1", "tap HelpCloseButton", "frames 1"}, {"MainMenu"},
         {{"HelpScreen", false}}},
        {"no on the exit dialog stays in the menu", "MainMenu",
         {"frames 2", "tap ExitButton", "frames 1", "tap ExitNoButton", "frames 1"}, {"MainMenu"},
         {{"ExitDialogue", false}}},
        {"killing every zombie of level 1 wins it", "GamePlay", Then({"frames 30"}, Shots(8)), {"GamePlay"},
         {{"LevelComplete", true}, {"LevelFailed", false}}},
        {"standing still among the zombies loses the level", "GamePlay", {"wait 60"}, {"GamePlay"},
         {{"LevelFailed", true}, {"LevelComplete", false}}},
    };
    return roads;
}

TEST(Roads, EveryRoadBetweenTheScenesLeadsWhereItShould) {
    for (const Road& road : Roads()) {
        testsupport::TempFolder dir;
        Walk walk(dir.Path().string(), road.from);
        for (const std::string& c : road.commands) walk.console->Execute(c);
        EXPECT_EQ(walk.Lines("scene "), road.scenes) << road.name;
        for (const auto& [object, on] : road.shown) {
            walk.console->Execute("active " + object);
            const std::vector<std::string> answers = walk.Lines("= ");
            ASSERT_FALSE(answers.empty()) << road.name << ": " << object;
            EXPECT_EQ(answers.back(), on ? "true" : "false") << road.name << ": " << object;
        }
        for (const std::string& refusal : walk.Lines("! "))
            EXPECT_EQ(refusal.find("not interactable"), std::string::npos) << road.name << ": " << refusal;
        engine::ProcessState::ResetAll();
    }
}

TEST(Roads, YesOnTheExitDialogQuitsTheGame) {
    testsupport::TempFolder dir;
    Walk walk(dir.Path().string(), "MainMenu");
    walk.console->Execute("frames 2");
    walk.console->Execute("tap ExitButton");
    EXPECT_FALSE(walk.console->Execute("tap ExitYesButton")) << "the run ends with the game";
    EXPECT_EQ(walk.Lines("event quit").size(), 1u);
}

}  // namespace
