// The console protocol, driven in-process a command at a time, and the
// zombietown binary itself for what only a process shows (options, exit codes).
#include <sys/resource.h>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "platform/storage/DataFolderLock.h"
#include "support/ConsoleTranscript.h"
#include "support/TempFolder.h"
#include "support/TestData.h"

namespace {

// Newlines are dropped, and one at the very end adds no empty entry; empty text gives an empty
// list.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// `out` is declared before the console that writes to it, so it is built first and destroyed last.
// Do() finds the output of its commands by noting the length of the text beforehand.
struct ConsoleRun {
    std::ostringstream out;
    std::unique_ptr<app::Console> console;
    ConsoleRun(const std::string& dataDir, const std::string& scene = "SplashScreen", uint32_t seed = 7)
        : console(std::make_unique<app::Console>(testsupport::RunOptions(dataDir, scene, seed), out)) {}
    // Runs the commands and returns only the lines they produced.
    std::vector<std::string> Do(std::initializer_list<std::string> commands) {
        size_t before = out.str().size();
        for (const std::string& c : commands) console->Execute(c);
        return LinesOf(out.str().substr(before));
    }
    std::vector<std::string> All() const { return LinesOf(out.str()); }
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value. The
    // parse starts after the two characters `= `.
    nlohmann::json State() {
        auto lines = Do({"state"});
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("= ", 0), 0u);
        return nlohmann::json::parse(lines[0].substr(2));
    }
};

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Console, FreshDataFolderCreatesTheSaveThenTheSplashMovesOnToTheMainMenu) {
    testsupport::TempFolder dir;
    ConsoleRun run(dir.Path().string());
    // 600 frames are ten seconds at the default step, enough for the splash to hand over to the
    // main menu.
    run.console->RunFrames(600);
    auto lines = run.All();
    std::string savePath = (dir.Path() / "SavedGame.json").string();
    // The splash creates the save, then the reminder notifications are placed once.
    const std::vector<std::string> splash = {
        "seed 7",
        "scene SplashScreen",
        "log info New Game Creation Successful --> " + savePath,
        "log info Game Load Successful --> " + savePath,
        "event notify-cancel",
        "event notify 21600 \"Thanks for Downloading\" \"Keep supporting us. Click Here to Play\"",
        "event notify 86400 \"Zombie are in the Town\" \",Go Kill them\"",
        "event notify 259200 \"Zombie are in the Town\" \",Go Kill them\"",
        "event notify 432000 \"Zombie are in the Town\" \",Go Kill them\"",
        "event notify 604800 \"Zombie are in the Town\" \",Go Kill them\"",
        "event notify 777600 \"Zombie are in the Town\" \",Go Kill them\"",
        "scene MainMenu",
    };
    // Only the beginning is compared, so lines the main menu prints later do not matter. The size
    // check keeps the iterator range below inside the list.
    ASSERT_GE(lines.size(), splash.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(splash.size())), splash)
        << "nothing else happens before the main menu in a quiet start";

    // ordered_json keeps the members in file order, where plain json would sort them by name, so
    // the comparison also fixes the order in which they are written.
    auto saved = nlohmann::ordered_json::parse(Slurp(savePath));
    std::vector<std::string> members;
    for (auto& [k, v] : saved.items()) members.push_back(k);
    EXPECT_EQ(members, (std::vector<std::string>{"Level", "Level2", "level3", "level4", "level5", "Coins", "Modes",
                                                 "hashOfSaveData", "Notified"}));
    EXPECT_EQ(saved["Modes"], 2);
    EXPECT_EQ(saved["hashOfSaveData"].get<std::string>().size(), 64u);
}

TEST(Console, SecondRunLoadsCleanlyAndAnEditedFileIsReset) {
    testsupport::TempFolder dir;
    std::string savePath = (dir.Path() / "SavedGame.json").string();
    { ConsoleRun(dir.Path().string()).console->RunFrames(1); }
    {
        // This block ends the second run before the file is edited, so no live console can write
        // over the edit.
        ConsoleRun second(dir.Path().string());
        second.console->RunFrames(1);
        auto lines = second.All();
        EXPECT_EQ(lines[2], "log info Game Load Successful --> " + savePath);
        for (auto& l : lines) EXPECT_EQ(l.find("log warning"), std::string::npos) << l;
    }
    std::string text = Slurp(savePath);
    auto at = text.find("\"Level2\": 1");
    ASSERT_NE(at, std::string::npos);
    // `"Level2": 1` is 11 characters with its quotes, and only the digit changes. The stored hash
    // stays as it was and no longer fits the contents, which is how the next start notices the
    // edit.
    text.replace(at, 11, "\"Level2\": 9");
    std::ofstream(savePath, std::ios::binary | std::ios::trunc) << text;
    ConsoleRun third(dir.Path().string());
    third.console->RunFrames(1);
    auto lines = third.All();
    EXPECT_EQ(lines[2], "log warning Save file modification detected, Resetting your progress !");
    EXPECT_EQ(lines[3], "log info Game Load Successful --> " + savePath);
    // The reset must reach the disk too: Level2 is back at 1 in the file, not just in memory.
    EXPECT_EQ(nlohmann::json::parse(Slurp(savePath))["Level2"], 1);
}

TEST(Console, AnyFirstSceneInitializesTheSharedStateOnce) {
    for (const char* scene : {"MainMenu", "LevelSelection", "PlayerSelection", "CutScenZombie"}) {
        testsupport::TempFolder dir;
        ConsoleRun run(dir.Path().string(), scene);
        EXPECT_TRUE(run.State()["SaveData"].is_null()) << "nothing is loaded before the first frame";
        run.console->Execute("frames 3");
        // The splash is where the save is normally created. Loading it after another scene has
        // done so shows that the shared state is found and not built a second time.
        run.console->Execute("load SplashScreen");
        run.console->Execute("frames 2");
        int created = 0;
        // Counts over the entire run, so a creation in either scene is included; the bool adds 0
        // or 1.
        for (auto& l : run.All()) created += l.rfind("log info New Game Creation Successful --> ", 0) == 0;
        EXPECT_EQ(created, 1) << scene;
        auto state = run.State();
        EXPECT_EQ(state["GameManager"]["Initialized"], true) << scene;
        EXPECT_EQ(state["SaveData"]["Modes"], 2);
    }
}

// The test stage is reached by name only; its buttons put the hidden player
// at a start place and bring the HUD back.
TEST(Console, TheTestStageOpensByNameAndAButtonStartsThePlayerAtItsPlace) {
    testsupport::TempFolder dir;
    ConsoleRun run(dir.Path().string());
    const std::vector<std::string> opened = run.Do({"load TestStage", "frames 2"});
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened[0], "scene TestStage");
    // Opening the stage must not log errors, though other lines may follow the scene line.
    for (const std::string& line : opened) EXPECT_NE(line.rfind("log error", 0), 0u) << line;
    nlohmann::json state = run.State();
    EXPECT_EQ(state["scene"], "TestStage");
    EXPECT_TRUE(state["PlayerController"].is_null()) << "the player waits hidden";
    EXPECT_EQ(run.Do({"active fpsUI"}), std::vector<std::string>{"= false"});
    // A tap and frames that succeed print nothing here, so the two lines are the answers of the
    // two `active` queries: HUD shown, button panel hidden.
    EXPECT_EQ(run.Do({"tap StartButton4", "frames 2", "active fpsUI", "active PSELECPANEL"}),
              (std::vector<std::string>{"= true", "= false"}));
    state = run.State();
    // The place is compared within 0.01 because two frames have already run since the player
    // appeared.
    EXPECT_NEAR(state["PlayerController"]["positionX"].get<double>(), -20, 0.01) << "the fourth button: the corner";
    EXPECT_NEAR(state["PlayerController"]["positionZ"].get<double>(), -20, 0.01);
    // Once the player has started, the first button can no longer be tapped, so this way of moving
    // to another place is closed.
    EXPECT_EQ(run.Do({"tap StartButton1"}), std::vector<std::string>{"! no active button StartButton1"});
    // The player's section takes QA's writes under the controller's own name.
    EXPECT_TRUE(run.Do({"set PlayerController.hitPoints 5"}).empty());
    EXPECT_EQ(run.State()["PlayerController"]["hitPoints"], 5.0);
}

TEST(Console, StateIsOneLineOfJsonWithTheEngineAndSharedState) {
    testsupport::TempFolder dir;
    ConsoleRun run(dir.Path().string());
    run.Do({"wait 1"});
    auto state = run.State();
    // Only the presence of these members is checked; the order, and any further members, are left
    // open.
    std::vector<std::string> members;
    for (auto& [k, v] : state.items()) members.push_back(k);
    for (const char* m : {"scene", "frame", "time", "realtime", "timeScale", "audioPaused", "listenerVolume",
                          "GameManager", "SaveData"})
        EXPECT_NE(std::find(members.begin(), members.end(), m), members.end()) << m;
    EXPECT_EQ(state["scene"], "SplashScreen");
    // One second at the default step of 1/60 is 60 frames. The clock stands at the start of the
    // current frame, so it shows 59 steps, about 0.983 seconds.
    EXPECT_EQ(state["frame"], 60);
    EXPECT_NEAR(state["time"].get<double>(), 59.0 / 60.0, 1e-6) << "frame 60 starts 59 steps in";
    EXPECT_EQ(state["timeScale"], 1);
    EXPECT_EQ(state["GameManager"]["CurrentLevel"], 1);
    EXPECT_TRUE(state["GameManager"]["GameStatus"].is_null());
    EXPECT_EQ(state["SaveData"]["hashOfSaveData"].get<std::string>().size(), 64u);
}

TEST(Console, QueriesAndSettersAnswerWithEqualsOrRefuseWithBang) {
    testsupport::TempFolder dir;
    ConsoleRun run(dir.Path().string());
    run.Do({"frames 1"});
    // An empty answer means the command must print nothing at all. Otherwise only the last line is
    // compared, so log lines may come before it.
    struct Case {
        std::string command;
        std::string answer;
    };
    // The cases share one run, so their order matters: `pref coins` answers 0 before the setpref
    // and 1250 after it, and GameStatus has to be set to Loose before GameLoose can warn about a
    // repeat.
    std::vector<Case> cases = {
        {"scene", "= SplashScreen"},
        {"text Title", "= ZOMBIE TOWN"},
        {"active Logo", "= true"},
        {"pref coins", "= 0"},
        {"setpref coins 1250", ""},
        {"pref coins", "= 1250"},
        {"set GameManager.CurrentLevel 7", ""},
        {"set GameManager.GameStatus \"Loose\"", ""},
        {"call GameManager.GameLoose 0", "log warning Game loose being called multiple times !"},
        {"# a comment", ""},
        {"   ", ""},
        {"bogus", "! unknown command bogus"},
        {"frames x", "! frames needs a whole number from 0 to 100000000"},
        {"frames -3", "! frames needs a whole number from 0 to 100000000"},
        {"wait", "! usage: wait SECONDS"},
        {"tap Nothing", "! no active button Nothing"},
        {"text Nothing", "! no active text Nothing"},
        {"active Nothing", "! no object Nothing"},
        {"call Nobody.Nothing", "! unknown operation Nobody.Nothing"},
        {"call GameManager.GameLoose zero", "! bad argument zero (integers, decimals, true/false or \"quoted text\")"},
        {"call GameManager.GameLoose 1.5", "! argument 1 (1.500000) has the wrong type"},
        {"call GameManager.TaskComplete 3", "! expects 0 arguments, got 1"},
        {"setpref coins 99999999999", "! setpref needs a 32-bit integer value"},
        {"set GameManager.Nope 1", "! unknown field GameManager.Nope"},
        {"set GameManager.CurrentLevel true", "! expects a 32-bit integer, got true"},
        {"load Nowhere", "! unknown scene Nowhere"},
        {"key left", "! unknown key left"},
        {"text \"unclosed", "! unclosed quote"},
    };
    for (const Case& c : cases) {
        auto lines = run.Do({c.command});
        if (c.answer.empty()) {
            EXPECT_TRUE(lines.empty()) << c.command << " -> " << (lines.empty() ? "" : lines[0]);
        } else {
            ASSERT_FALSE(lines.empty()) << c.command;
            EXPECT_EQ(lines.back(), c.answer) << c.command;
        }
    }
    // Still 7: the later attempt to set CurrentLevel to true was refused and must not have touched
    // the field.
    EXPECT_EQ(run.State()["GameManager"]["CurrentLevel"], 7);
    // A false return is how the console tells its caller to stop feeding it commands.
    EXPECT_FALSE(run.console->Execute("quit"));
}

TEST(Console, HelpListsEveryCommandOnceWithTheUsageItsRefusalQuotes) {
    testsupport::TempFolder dir;
    ConsoleRun run(dir.Path().string());
    std::vector<std::string> verbs;
    for (const std::string& line : run.Do({"help"})) {
        ASSERT_EQ(line.rfind("= ", 0), 0u) << line;
        // Takes the text between `= ` and ` - `. For `= wait SECONDS - ...` the dash part is found
        // at 14, and 14 - 2 = 12 characters give `wait SECONDS`.
        const std::string usage = line.substr(2, line.find(" - ") - 2);
        // A usage without a space, such as `help`, gives npos here, and substr then returns the
        // whole text.
        const std::string verb = usage.substr(0, usage.find(' '));
        EXPECT_EQ(std::count(verbs.begin(), verbs.end(), verb), 0) << verb;
        verbs.push_back(verb);
        if (verb == "quit") continue;  // takes any words
        // Every listed verb is known, and a line with the wrong words quotes the listed usage.
        EXPECT_EQ(run.Do({verb + " a b c"}), (std::vector<std::string>{"! usage: " + usage})) << verb;
    }
    for (const char* expected : {"frames", "wait", "tap", "call", "key", "scene", "state", "text", "active", "pref",
                                 "setpref", "set", "load", "help", "quit", "aim", "shoot", "ad"})
        EXPECT_EQ(std::count(verbs.begin(), verbs.end(), expected), 1) << expected;
    // With each of the 18 names above found exactly once, this size leaves no room for a verb the
    // list does not know. A new command has to be added in both places.
    EXPECT_EQ(verbs.size(), 18u);
    EXPECT_EQ(run.Do({"help me"}), (std::vector<std::string>{"! usage: help"}));
}

TEST(Console, HostileLinesNeverCrashTheRun) {
    testsupport::TempFolder dir;
    ConsoleRun run(dir.Path().string());
    // Every corpus file, a line at a time, as if typed at the console.
    size_t fed = 0;
    // The 5000-line limit counts across all files. The corpus serves only as a supply of odd text;
    // a line starting with `quit` is passed over.
    for (const auto& file : testsupport::DataFiles(ZT_JSON_SUITE_DIR)) {
        std::string text = Slurp(file);
        std::istringstream in(text);
        for (std::string line; std::getline(in, line) && fed < 5000; ++fed)
            if (line.rfind("quit", 0) != 0) run.console->Execute(line);
    }
    for (const char* line : {"call", "call .", "call GameManager.", "set .", "set a.b c d", "tap", "frames 1 2",
                             "wait 1e300", "wait nan", "setpref", "pref", "\"", "call GameManager.GameLoose \"\\\""})
        run.console->Execute(line);
    // Fails if the corpus folder is missing or nearly empty, when the loop above would have proved
    // nothing.
    EXPECT_GT(fed, 100u);
    // A plain query must still work, and no line of garbage may have been taken for a scene
    // change.
    EXPECT_EQ(run.Do({"scene"}).back(), "= SplashScreen");
}

namespace {
// Returns only what the command writes to standard output; a caller who wants the error stream
// redirects it in the command. `status` is the raw wait status, to be read with WIFEXITED and
// WEXITSTATUS. If the pipe cannot be opened, it is left as the caller set it.
std::string Shell(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    // Called after reading to the end, so the child is never cut off in the middle of its output.
    // pclose also waits for it, which yields the status.
    status = pclose(pipe);
    return output;
}
// The ConsoleBinary tests start this executable from the build tree, so it has to be built before
// they run.
const std::string kGame = std::string(ZT_BINARY_DIR) + "/src/zombietown";
}  // namespace

TEST(ConsoleBinary, BadOptionsPrintUsageOnStandardErrorAndExitTwo) {
    for (const char* args : {"--nonsense", "--dt 0", "--dt abc", "--platform ios", "--frames -1", "--scene Nowhere",
                             "--seed x", "--script /nonexistent/script"}) {
        int status = 0;
        // The error stream is thrown away, so an empty `out` shows that nothing of the complaint
        // went to standard output, where a script would take it for protocol lines.
        std::string out = Shell(kGame + " --headless " + args + " 2>/dev/null", status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args;
        EXPECT_TRUE(out.empty()) << args << ": " << out;
    }
}

TEST(ConsoleBinary, ScriptFromStandardInputEndsAfterTheLastCommand) {
    testsupport::TempFolder dir;
    int status = 0;
    // The script arrives through the pipe, read because of `--script -`, and has no `quit`: the
    // end of the input must finish the run with exit code 0.
    std::string out = Shell("printf 'frames 2\\nscene\\nactive Logo\\n' | " + kGame + " --headless --seed 3 --data-dir " +
                                dir.Path().string() + " --script - 2>/dev/null",
                            status);
    auto lines = LinesOf(out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "seed 3");
    // The answers are looked for from the end, since the two frames may log any number of lines
    // before them.
    EXPECT_EQ(lines[lines.size() - 2], "= SplashScreen");
    EXPECT_EQ(lines.back(), "= true");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Console, AnOddPreferenceRowCostsOnlyThatRow) {
    testsupport::TempFolder dir;
    {
        // The block closes this run before the database is opened directly below, so the row is
        // added between two runs and not under a live one.
        ConsoleRun run(dir.Path().string());
        run.Do({"setpref coins 5000", "setpref Currentlevel 9", "setpref Gun2 1"});
    }
    // What a player poking with the sqlite3 shell leaves behind.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // SQLite takes the text `abc` where the game keeps 32-bit integers, so this row can be
    // inserted but not read as a preference.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('modkey', 'abc')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    ConsoleRun run(dir.Path().string());
    EXPECT_EQ(run.Do({"pref coins", "pref Currentlevel", "pref Gun2"}),
              (std::vector<std::string>{"= 5000", "= 9", "= 1"}));
    std::vector<std::string> warnings;
    // Looks at the whole output, including the lines printed while the console was being built,
    // since the preferences may be read at that point.
    for (const std::string& line : run.All())
        if (line.rfind("log warning ", 0) == 0) warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning has to name the key, so that the player can find the row.
    EXPECT_NE(warnings[0].find("\"modkey\""), std::string::npos) << warnings[0];
}

TEST(Console, ASaveFileOfRandomBytesIsKeptAsideAndTheGameStartsAnew) {
    testsupport::TempFolder dir;
    std::string bytes;
    // The fixed seed gives the same 4096 bytes on every run; the cast keeps the low byte of each
    // number.
    std::mt19937 random(11);
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>(random()));
    testsupport::WriteText(dir.File("SavedGame.json"), bytes);

    ConsoleRun run(dir.Path().string());
    run.Do({"frames 1"});
    // The name of the kept copy ends in a suffix the test does not know, so it is found by its
    // beginning.
    std::vector<std::string> aside;
    for (const std::string& name : testsupport::FolderEntries(dir.Path()))
        if (name.rfind("SavedGame.json.damaged-", 0) == 0) aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u);
    // Written as a bool comparison so that a failure does not print 4096 raw bytes. The copy must
    // hold the damaged file unchanged.
    EXPECT_TRUE(Slurp(dir.Path() / aside[0]) == bytes);
    const auto lines = run.All();
    ASSERT_GE(lines.size(), 4u);
    // Index 2 follows the seed and scene lines: the damage is reported before the new game is
    // created at index 3.
    EXPECT_EQ(lines[2].rfind("log error ", 0), 0u) << lines[2];
    // The space after the path matters: without it the search would also match the name of the
    // kept copy, which begins with the same text.
    EXPECT_NE(lines[2].find(dir.File("SavedGame.json") + " "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(dir.File(aside[0])), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "log info New Game Creation Successful --> " + dir.File("SavedGame.json"));
    EXPECT_EQ(run.State()["SaveData"]["Level"], 1);
}

TEST(Console, APlantedTemporaryNeitherStopsASaveNorOutlivesTheNextStart) {
    testsupport::TempFolder dir;
    // The name an earlier process with this id would have left.
    const std::string planted = dir.File("SavedGame.json.tmp-" + std::to_string(::getpid()) + "-0");
    // The text breaks off in the middle of an object, so it could never load as a save. The
    // console runs inside this test process, so getpid() gives the id it uses too.
    testsupport::WriteText(planted, "{\"Level\": 3");
    ConsoleRun run(dir.Path().string(), "GamePlay");
    run.Do({"frames 2"});
    // Starting the game has removed the leftover file.
    EXPECT_FALSE(std::filesystem::exists(planted));
    // Planted again mid-run; level 1 is won and its save written all the same.
    testsupport::WriteText(planted, "{\"Level\": 3");
    // Three completed tasks win level 1 here, and the three seconds leave time for the result to
    // be handled and saved.
    run.Do({"call GameManager.TaskComplete", "call GameManager.TaskComplete", "call GameManager.TaskComplete",
            "wait 3"});
    for (const std::string& line : run.All()) {
        EXPECT_EQ(line.rfind("log error", 0), std::string::npos) << line;
        EXPECT_NE(line[0], '!') << line;
    }
    // Level2 starts at 1, so the 2 proves that the win reached the file despite the planted name.
    EXPECT_EQ(nlohmann::json::parse(Slurp(dir.Path() / "SavedGame.json"))["Level2"], 2);
}

TEST(ConsoleBinary, ASecondGameOnAFolderInUseSaysWhyAndLeavesItAlone) {
    testsupport::TempFolder dir;
    const std::string data = dir.Path().string();
    int status = 0;
    // A complete first run, so that the folder holds both a save file and a stored preference that
    // a second game could damage.
    Shell("printf 'setpref coins 5000\\n' | " + kGame + " --headless --data-dir " + data + " --script - >/dev/null 2>&1",
          status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Kept to be compared byte for byte after the refused start.
    const std::string save = Slurp(dir.Path() / "SavedGame.json");
    {
        // This test process is the first game.
        platform::DataFolderLock first(dir.Path());
        // The lock lives until the end of this block, which makes the folder busy for the games
        // started inside it and free for the last one.
        ASSERT_EQ(first.state(), platform::DataFolderLock::State::Held);
        // The order of the redirections matters: the error stream first joins the pipe, then
        // standard output goes to a file. So `out` holds the error text alone and the file holds
        // the protocol output.
        std::string out = Shell("printf 'setpref coins 1\\ncall MainMenu.ResetSaveData\\n' | " + kGame +
                                    " --headless --data-dir " + data + " --script - 2>&1 >" + dir.File("stdout"),
                                status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
        auto lines = LinesOf(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_NE(lines[0].find(data), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("in use"), std::string::npos) << lines[0];
        // The message names the process holding the folder, which is this test.
        EXPECT_NE(lines[0].find(std::to_string(::getpid())), std::string::npos) << lines[0];
        // Not even the seed line appears, so the second game gave up before its console spoke.
        EXPECT_EQ(Slurp(dir.File("stdout")), "");
        // Another folder is free.
        Shell("printf 'pref coins\\n' | " + kGame + " --headless --data-dir " + dir.File("other") +
                  " --script - >/dev/null 2>&1",
              status);
        // The lock covers one folder, not the machine: a game on `other` runs normally while the
        // first folder is still held.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The refused game had a reset in its script. An unchanged save shows that the command never
    // ran.
    EXPECT_EQ(Slurp(dir.Path() / "SavedGame.json"), save);
    std::string out = Shell("printf 'pref coins\\n' | " + kGame + " --headless --data-dir " + data + " --script - 2>&1",
                            status);
    // The value is 5000 from the first run and not the 1 the refused script would have stored, and
    // the folder opens again once the lock is gone.
    EXPECT_EQ(LinesOf(out).back(), "= 5000");
}

TEST(ConsoleBinary, ALineOverOneMebibyteIsRefusedAndTheNextStillRuns) {
    testsupport::TempFolder dir;
    int status = 0;
    // 2 MiB without a newline between two commands, then 3 MiB with none at the end.
    std::string out = Shell("{ printf 'scene\\n'; head -c 2097152 /dev/zero | tr '\\\\0' x; printf '\\nscene\\n';"
                            " head -c 3145728 /dev/zero | tr '\\\\0' y; } | " +
                                kGame + " --headless --data-dir " + dir.Path().string() + " --script - 2>/dev/null",
                            status);
    // Keeps just the first character of each answer, because log and event lines come in between
    // and the wording of the refusal does not matter here.
    std::vector<std::string> answers;
    for (const std::string& line : LinesOf(out))
        if (line[0] == '=' || line[0] == '!') answers.push_back(line.substr(0, 1));
    // The two scene queries are answered and each oversized line is refused once. The last one is
    // refused even though the input ends without a newline.
    EXPECT_EQ(answers, (std::vector<std::string>{"=", "!", "=", "!"})) << out.substr(0, 2000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ConsoleBinary, AMillionCommandsAreEachAnsweredInBoundedMemory) {
    testsupport::TempFolder dir;
    int status = 0;
    // Answers, refusals and the largest step counts the console accepts as zero-cost: the
    // run must stream the script, not hold it or its answers.
    const std::string script = dir.File("million.txt");
    {
        std::string text;
        // Four commands a round make one million. `scene` prints an answer, the unknown command a
        // refusal, and the two zero steps add no answer of their own.
        for (int i = 0; i < 250000; ++i) text += "scene\nno such command\nframes 0\nwait 0\n";
        testsupport::WriteText(script, text);
    }
    std::string out = Shell(kGame + " --headless --data-dir " + dir.Path().string() + " --script " + script +
                                " 2>/dev/null | sort | uniq -c",
                            status);
    // `uniq -c` puts the count before each distinct line, so this one search checks both the text
    // and that all 250000 queries were answered.
    EXPECT_NE(out.find("250000 = SplashScreen"), std::string::npos) << out;
    // The refusal quotes only the first word of `no such command`.
    EXPECT_NE(out.find("250000 ! unknown command no"), std::string::npos) << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The largest of this test's children (the game, the shell, sort); the game itself needs
    // about 16 MiB: far below the bound, whatever the script length.
#if !defined(__SANITIZE_ADDRESS__)
    // A sanitizer build keeps up to 256 MiB of freed blocks in quarantine, so
    // the bound means something only in a plain build.
    rusage children{};
    // This covers children that have ended and been waited for, so it must come after Shell, whose
    // pclose does the waiting.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    // The bound is 262144 KiB, or 256 MiB.
    EXPECT_LT(children.ru_maxrss, 256 * 1024) << "peak resident KiB";
#endif
}

TEST(Console, LinesAreReadToTheirEndWithinABound) {
    // `reads` lists the results in order and leaves out the closing End, so empty input has an
    // empty list.
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::pair<app::LineRead, std::string>> reads;  // until End
    };
    using enum app::LineRead;
    // All cases are read with a limit of 8: eight characters still form a line, nine give TooLong
    // with no text. The rest of the long line is skipped up to its newline, so `b` is read whole
    // afterwards.
    const Case cases[] = {
        {"two lines, the last without newline", "ab\ncd", {{Line, "ab"}, {Line, "cd"}}},
        {"an empty line", "\n", {{Line, ""}}},
        {"carriage return kept for the console to trim", "ab\r\n", {{Line, "ab\r"}}},
        {"exactly the limit", std::string(8, 'a') + "\nb", {{Line, std::string(8, 'a')}, {Line, "b"}}},
        {"one over the limit", std::string(9, 'a') + "\nb\n", {{TooLong, ""}, {Line, "b"}}},
        {"over the limit at the end", "b\n" + std::string(100, 'a'), {{Line, "b"}, {TooLong, ""}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::vector<std::pair<app::LineRead, std::string>> reads;
        std::string line;
        // The bound of 10 reads stops the loop if End never comes, so such an error shows as a
        // failed comparison and not as a hang.
        for (app::LineRead read; (read = app::ReadLine(in, line, 8)) != End && reads.size() < 10;)
            reads.emplace_back(read, line);
        EXPECT_EQ(reads, c.reads);
        // A further read after the end must give End again, so a caller may ask once more without
        // getting an old line.
        EXPECT_EQ(app::ReadLine(in, line, 8), End) << "stays at the end";
    }
}
