// `zombietown --autoplay`: the bot plays from the splash through the menus
// and wins a level, in a data folder of its own, the same way every time for
// a seed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

using testsupport::kGame;
using testsupport::Shell;

// An unterminated last line still counts as a line, and empty text gives an empty vector, so a
// caller must check the size before it reads the last entries.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A process ended by a signal has no exit status. It becomes -1, which matches neither the 0 nor
// the 2 the tests expect.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The lines of `lines` that appear in `wanted`'s order (others may come between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    // One pass is enough: `next` is how many wanted lines have been met so far. A line uses up at
    // most one of them, so a text wanted three times must be printed three times. With wanted A,
    // B, A and lines A, B, B, A, `next` goes 1, 2, 2, 3 and the answer is true.
    size_t next = 0;
    for (const std::string& l : lines)
        if (next < wanted.size() && l == wanted[next]) ++next;
    return next == wanted.size();
}

TEST(Autoplay, WinsTheFirstLevelFromTheSplashTheSameWayEveryTimeAndLeavesThePlayersDataAlone) {
    testsupport::TempFolder home;
    // The variable points the game at an empty folder, so anything it wrote there instead of in
    // its scratch folder would show in the check at the end, which covers both runs.
    const std::string run = "ZOMBIETOWN_DATA_DIR=" + home.Path().string() + " " + kGame +
                            " --headless --autoplay --seed 5 2>/dev/null";
    int first = 0, second = 0;
    const std::string a = Shell(run, first), b = Shell(run, second);
    EXPECT_EQ(ExitCode(first), 0) << a;
    EXPECT_EQ(ExitCode(second), 0);
    EXPECT_EQ(a, b) << "same seed, same transcript";

    const std::vector<std::string> lines = LinesOf(a);
    EXPECT_TRUE(InOrder(lines, {"seed 5", "scene SplashScreen", "scene MainMenu", "autoplay tap PLAY",
                                "scene LevelSelection", "autoplay tap level 1", "autoplay tap PLAY",
                                "scene PlayerSelection", "autoplay tap PLAY", "scene CutScenZombie",
                                "autoplay tap SKIP", "scene GamePlay", "autoplay level 1 try 1",
                                "autoplay level 1 won", "autoplay end: every level asked for was won"}))
        << a;
    // The table: a header and one row for the one attempt, then the verdict.
    ASSERT_GE(lines.size(), 3u);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // line begins with the header's words.
    EXPECT_EQ(lines[lines.size() - 3].rfind("autoplay level  result", 0), 0u);
    std::istringstream row(lines[lines.size() - 2]);
    std::string word, result;
    int level = 0, kills = 0, headShots = 0, coins = 0, lowest = 0;
    double seconds = 0;
    // `word` is a throwaway, first for the leading "autoplay" and then for the column between the
    // seconds and the kills. A column that fails to parse leaves the later numbers at 0, which the
    // check on the kills catches.
    row >> word >> level >> result >> seconds >> word >> kills >> headShots >> coins >> lowest;
    EXPECT_EQ(level, 1);
    EXPECT_EQ(result, "won");
    EXPECT_EQ(kills, 3) << "level 1 has three tasks, one a zombie";
    EXPECT_GT(seconds, 0);
    EXPECT_GT(coins, 0);
    EXPECT_LE(headShots, kills);
    EXPECT_EQ(lines.back(), "autoplay every level asked for was won");

    EXPECT_EQ(a.find("zombietown-autoplay-"), std::string::npos) << "the scratch folder is written under a fixed word";
    EXPECT_NE(a.find("<autoplay-data>/SavedGame.json"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(home.Path())) << "the player's own folder is never touched";
}

TEST(Autoplay, PlaysInAGivenDataFolderAndKeepsTheProgress) {
    testsupport::TempFolder dir;
    int status = 0;
    Shell(kGame + " --headless --autoplay --seed 2 --data-dir " + dir.Path().string() + " >/dev/null 2>&1", status);
    EXPECT_EQ(ExitCode(status), 0);
    // A separate process reads the value back, so the progress must have reached the folder and
    // not just the bot's memory. The quoted EOF keeps the shell from expanding anything in the
    // script.
    const std::string prefs = Shell(kGame + " --headless --data-dir " + dir.Path().string() +
                                        " --scene MainMenu --script - 2>/dev/null <<'EOF'\npref Currentlevel\nEOF",
                                    status);
    EXPECT_NE(prefs.find("= 2"), std::string::npos) << "level 2 is open after the bot won level 1: " << prefs;
}

TEST(Autoplay, OptionsThatDoNotGoTogetherAreRefused) {
    for (const char* args : {"--levels 2", "--window", "--autoplay --levels 0", "--autoplay --frames 10",
                             "--autoplay --script -"}) {
        int status = 0;
        // The empty standard input gives `--script -` an immediate end of file, so that case
        // cannot wait on the terminal.
        const std::string out = Shell(kGame + " --headless " + args + " 2>/dev/null </dev/null", status);
        EXPECT_EQ(ExitCode(status), 2) << args;
        EXPECT_TRUE(out.empty()) << args << ": " << out;
    }
}

}  // namespace

namespace {

TEST(Autoplay, PicksTheHighestOpenLevelOnWhicheverPageOfTheMapItIs) {
    // Levels 10 and 11 lie on either side of the page break: 11 is found after one turn, while 10
    // costs a turn there and one back.
    const struct {
        int open;
        int turns;  // page turns the bot needs to find it
    } cases[] = {{1, 0}, {10, 2}, {11, 1}, {14, 1}};
    for (const auto& c : cases) {
        testsupport::TempFolder dir;
        const std::string folder = " --data-dir " + dir.Path().string();
        int status = 0;
        // This first run only stores the open level; the bot's run must come second and use the
        // same folder to find it.
        Shell(kGame + " --headless --scene MainMenu" + folder + " --script - >/dev/null 2>&1 <<'EOF'\nsetpref vlis 1\n" +
                  "setpref Currentlevel " + std::to_string(c.open) + "\nEOF",
              status);
        const std::vector<std::string> lines =
            LinesOf(Shell(kGame + " --headless --autoplay --seed 3" + folder + " 2>/dev/null", status));
        EXPECT_EQ(ExitCode(status), 0) << c.open;
        int turns = 0;
        bool chosen = false;
        for (const std::string& l : lines) {
            // Counting stops at the first tap on the level, so page turns made later in the run
            // don't add to the total. For level 10 the two arrow taps bring `turns` to 2 before
            // `chosen` is set.
            if (chosen) break;
            turns += l == "autoplay tap >" || l == "autoplay tap <";
            chosen = l == "autoplay tap level " + std::to_string(c.open);
        }
        EXPECT_TRUE(chosen) << c.open;
        EXPECT_EQ(turns, c.turns) << c.open << ": to the second page and, when it has nothing open, back";
    }
}

}  // namespace

// Every place of the twenty, played through by the bot from the splash, for
// several seeds: the buildings, fences and cars leave every zombie a way to
// the player and the player a way to win.
class AutoplayEveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayEveryLevel, TheBotWinsAllTwentyPlaces) {
    const int seed = GetParam();
    int status = 0;
    const std::string out =
        Shell(kGame + " --headless --autoplay --levels 20 --seed " + std::to_string(seed) + " 2>/dev/null", status);
    // A failure prints only the last 3000 characters: an output of 5000 starts at 2000, and a
    // shorter one is shown whole, as the test keeps the unsigned subtraction from wrapping.
    EXPECT_EQ(ExitCode(status), 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    const std::vector<std::string> lines = LinesOf(out);
    // Whole lines are compared, so a win on level 11 cannot pass for one on level 1. A level lost
    // and then won on a later try passes too.
    for (int level = 1; level <= 20; ++level)
        EXPECT_TRUE(InOrder(lines, {"autoplay level " + std::to_string(level) + " won"})) << "level " << level;
    EXPECT_EQ(lines.empty() ? "" : lines.back(), "autoplay every level asked for was won");
}

// A seed is a test of its own, so a failure names the seed that caused it.
INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayEveryLevel, ::testing::Values(1, 2, 3, 4));
