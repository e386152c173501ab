// The console fuzz target runs input after input in one process; each must
// find the game as a fresh process finds it. An input run after a thousand
// others, every one of which changes the game some other way (levels, kills,
// coins, preferences, scene loads, quitting), writes the transcript it
// writes as the first thing a fresh process does; so do the fuzzer's seeds
// after a thousand of the fuzzer's own inputs (tests/data/fuzz-console).
#include <gtest/gtest.h>

#include <algorithm>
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

// The probe's folder is the same path in both processes: the transcript names
// it. Each test case has folders of its own: CTest runs them side by side.
fs::path Folder(const std::string& what) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::path p = fs::path(ZT_BINARY_DIR) / "test-data" / ("FuzzInputReset-" + test + "-" + what);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string Probe(const std::string& script = kProbe) {
    std::ostringstream out;
    fuzzsupport::RunConsoleScript(script, Folder("probe"), out);
    return out.str();
}

// The transcripts a new process of this program writes for the probes, each
// probe in a process of its own that does nothing before it but what every
// test start does.
std::vector<std::string> FreshTranscripts(const std::vector<std::string>& probes) {
    std::vector<std::string> transcripts;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (size_t i = 0; i < probes.size(); ++i) {
        const fs::path fresh = Folder("fresh-" + std::to_string(i)) / "transcript.txt";
        EXPECT_EXIT(
            {
                std::ofstream(fresh, std::ios::binary) << Probe(probes[i]);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        std::ifstream in(fresh, std::ios::binary);
        transcripts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        fs::remove_all(fresh.parent_path());
        EXPECT_NE(transcripts.back().find("seed 7"), std::string::npos) << "the fresh process wrote no transcript";
    }
    return transcripts;
}

// Every file of a folder, by name.
std::vector<std::string> Files(const fs::path& folder) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() != ".md") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> contents;
    for (const fs::path& p : paths) {
        std::ifstream in(p, std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return contents;
}

void RunAll(const std::vector<std::string>& scripts, size_t count) {
    const fs::path folder = Folder("others");
    for (size_t i = 0; i < count; ++i) {
        std::ostringstream ignored;
        fuzzsupport::RunConsoleScript(scripts[i % scripts.size()], folder, ignored);
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    }
}

}  // namespace

TEST(FuzzInputReset, AnInputAfterAThousandOthersWritesWhatItWritesInAFreshProcess) {
    const std::string expected = FreshTranscripts({kProbe}).at(0);
    RunAll(Others(1000), 1000);
    EXPECT_EQ(Probe(), expected);
}

// The fuzzer's own inputs: its seeds and what it made of them (damaged lines,
// scene loads, setters at odd values), a thousand in turn; then every one of
// them once more, each followed by a seed or the probe, which must write what
// it writes as a fresh process's first input: what an input leaves behind
// shows in the input right after it.
TEST(FuzzInputReset, TheFuzzersSeedsAndMutationsLeaveNothingForTheNextInput) {
    const std::vector<std::string> seeds = Files(fs::path(ZT_SOURCE_DIR) / "fuzz" / "corpus" / "ConsoleScriptFuzz");
    std::vector<std::string> corpus = Files(fs::path(ZT_SOURCE_DIR) / "tests" / "data" / "fuzz-console");
    ASSERT_GE(seeds.size(), 5u);
    ASSERT_GE(corpus.size(), 100u);
    corpus.insert(corpus.begin(), seeds.begin(), seeds.end());
    std::vector<std::string> probes = seeds;
    probes.push_back(kProbe);
    const std::vector<std::string> expected = FreshTranscripts(probes);

    RunAll(corpus, 1000);
    for (size_t i = 0; i < corpus.size(); ++i) {
        RunAll({corpus[i]}, 1);
        EXPECT_EQ(Probe(probes[i % probes.size()]), expected[i % probes.size()])
            << "probe " << i % probes.size() << " after input " << i << ":\n" << corpus[i];
    }
}
