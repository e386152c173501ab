// The console fuzz target runs input after input in one process; each must
// find the game as a fresh process finds it. An input run after a thousand
// others, every one of which changes the game some other way (levels, kills,
// coins, preferences, scene loads, quitting), writes the transcript it
// writes as the first thing a fresh process does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleScriptInput.h"

namespace {

namespace fs = std::filesystem;

// A level played with shots that kill, corpses falling, then setters at their limits.
const char* const kProbe =
    "frames 30\nstate\naim Head\nshoot Head\nshoot Torso\nwait 1\nshoot Head\ntext KillsText\n"
    "call GameManager.TaskComplete\nset GameManager.CurrentLevel 7\nsetpref coins 2147483647\n"
    "pref coins\ntap PauseBtn\nkey back\nstate\n";

const std::vector<std::string> kLines = {
    "frames 5", "wait 1", "state", "scene", "aim Head", "aim Torso", "aim Legs", "shoot Head", "shoot Torso",
    "shoot Legs", "set GameManager.CurrentLevel 3", "set GameManager.CurrentLevel 20",
    "set GameController.LevelTime -1", "set PlayerController.hitPoints 0", "set GameManager.GameStatus null",
    "setpref coins 500", "setpref Currentlevel -5", "pref coins", "call GameManager.TaskComplete",
    "call GameManager.GameLoose 0", "call LevelManager.SpawnWave", "call GameController.OnLevelCheck 1",
    "tap PauseBtn", "tap", "key back", "load MainMenu", "load GamePlay", "load SplashScreen", "active LevelComplete",
    "text KillsText", "help", "quit", "call .", "frames 99999999999", "# a comment", ""};

// The same thousand scripts every run: a few lines each, drawn by a fixed rule.
std::vector<std::string> Others(int count) {
    std::vector<std::string> scripts;
    uint32_t state = 20261225;
    auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < count; ++i) {
        std::string script;
        for (uint32_t n = 2 + next() % 10; n > 0; --n) script += kLines[next() % kLines.size()] + "\n";
        scripts.push_back(script);
    }
    return scripts;
}

// The probe's folder is the same path in both processes: the transcript names it.
fs::path Folder(const char* name) {
    fs::path p = fs::path(ZT_BINARY_DIR) / "test-data" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string Probe() {
    std::ostringstream out;
    fuzzsupport::RunConsoleScript(kProbe, Folder("FuzzInputReset-probe"), out);
    return out.str();
}

}  // namespace

TEST(FuzzInputReset, AnInputAfterAThousandOthersWritesWhatItWritesInAFreshProcess) {
    const fs::path fresh = fs::path(ZT_BINARY_DIR) / "test-data" / "FuzzInputReset-fresh.txt";
    fs::remove(fresh);
    // Run again from the start in a new process of this program, which does
    // nothing before the probe but what every test start does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::ofstream(fresh, std::ios::binary) << Probe();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(fresh, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_NE(expected.find("seed 7"), std::string::npos) << "the fresh process wrote no transcript";

    const fs::path folder = Folder("FuzzInputReset-others");
    for (const std::string& script : Others(1000)) {
        std::ostringstream ignored;
        fuzzsupport::RunConsoleScript(script, folder, ignored);
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    }
    EXPECT_EQ(Probe(), expected);
    fs::remove(fresh);
}
