// The roads out of a level, walked through the console as a player walks
// them: a level won by shooting, lost by standing still, or paused, then each
// button of its dialog; and the briefing left to run out. Each road starts in
// its own scene in a fresh data folder and names the scenes it passes through
// and what is on screen at its end. (The road from the splash into a level
// and the menus' back buttons are the menu road scenarios.)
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

// A player's fire at the nearest zombie's head, `apart` seconds apart, `times` times.
std::vector<std::string> Shots(int times, const char* apart = "1") {
    std::vector<std::string> c;
    for (int i = 0; i < times; ++i) c.insert(c.end(), {"shoot Head", std::string("wait ") + apart});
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

// How a level ends: won by shooting every zombie, lost by standing among them, or paused. Level 1's
// tutorial panel is left up: the level runs in its slow motion, so shots come two seconds apart to
// give the gun time (the zombies come round the farm's buildings, so shots go on until they are in
// sight), and the pause comes from the back key (the HUD's button is hidden under the panel).
const std::vector<std::string> kWon = Then(Then({"frames 30"}, Shots(30, "2")), {"wait 3"});
const std::vector<std::string> kLost = {"wait 180"};
const std::vector<std::string> kPaused = {"frames 30", "key back", "frames 1"};
// From the map to the last level, then its twenty-two zombies shot as fast as the gun fires.
const std::vector<std::string> kLastWon =
    Then(Then({"setpref vlis 1", "setpref Currentlevel 20", "frames 2", "tap Rightbtn", "tap Level20", "tap PlayButton", "wait 1",
               "tap playButton", "wait 1", "tap SkipButton", "frames 30"},
              Shots(150, "0.3")),
         {"wait 3"});

const std::vector<Road>& Roads() {
    static const std::vector<Road> roads = {
        {"the briefing runs out into the level", "CutScenZombie", {"wait 53"}, {"CutScenZombie", "GamePlay"}, {}},
        {"killing every zombie of level 1 wins it", "GamePlay", kWon, {"GamePlay"},
         {{"LevelComplete", true}, {"LevelFailed", false}}},
        {"next after a win opens the shop", "GamePlay", Then(kWon, {"tap NextLevelButton", "wait 2"}),
         {"GamePlay", "PlayerSelection"}, {}},
        {"retry after a win plays the level again", "GamePlay", Then(kWon, {"tap RetryButton", "wait 2"}),
         {"GamePlay", "GamePlay"}, {{"LevelComplete", false}}},
        {"home after a win returns to the menu", "GamePlay", Then(kWon, {"tap HomeButton", "wait 2"}),
         {"GamePlay", "MainMenu"}, {}},
        {"standing still among the zombies loses the level", "GamePlay", kLost, {"GamePlay"},
         {{"LevelFailed", true}, {"LevelComplete", false}}},
        {"retry after a loss plays the level again", "GamePlay", Then(kLost, {"tap RetryButton", "wait 2"}),
         {"GamePlay", "GamePlay"}, {{"LevelFailed", false}}},
        {"shop after a loss opens the shop", "GamePlay", Then(kLost, {"tap ShopButton", "wait 2"}),
         {"GamePlay", "PlayerSelection"}, {}},
        {"home after a loss returns to the menu", "GamePlay", Then(kLost, {"tap HomeButton", "wait 2"}),
         {"GamePlay", "MainMenu"}, {}},
        {"pause and resume", "GamePlay", Then(kPaused, {"tap ResumeButton", "frames 1"}), {"GamePlay"},
         {{"PauseMenu", false}, {"healthSlider", true}}},
        {"retry from the pause", "GamePlay", Then(kPaused, {"tap RetryButton", "wait 2"}), {"GamePlay", "GamePlay"},
         {{"PauseMenu", false}}},
        {"home from the pause", "GamePlay", Then(kPaused, {"tap HomeButton", "wait 2"}), {"GamePlay", "MainMenu"}, {}},
        {"help from the pause and back", "GamePlay", Then(kPaused, {"tap HelpButton", "frames 1"}), {"GamePlay"},
         {{"HelpScreen", true}, {"PauseMenu", false}}},
        {"closing the help returns to the pause", "GamePlay",
         Then(kPaused, {"tap HelpButton", "frames 1", "tap HelpCloseButton", "frames 1"}), {"GamePlay"},
         {{"HelpScreen", false}, {"PauseMenu", true}}},
        {"the last level won shows the town safe", "LevelSelection", kLastWon,
         {"LevelSelection", "PlayerSelection", "CutScenZombie", "GamePlay"}, {{"FinalComplete", true}}},
        {"retry on the last level plays it again", "LevelSelection", Then(kLastWon, {"tap RetryButton", "wait 2"}),
         {"LevelSelection", "PlayerSelection", "CutScenZombie", "GamePlay", "GamePlay"}, {}},
        {"home from the last level returns to the menu", "LevelSelection",
         Then(kLastWon, {"tap HomeButton", "wait 2"}),
         {"LevelSelection", "PlayerSelection", "CutScenZombie", "GamePlay", "MainMenu"}, {}},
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

}  // namespace
