// The whole game on a data folder that fights back: a disk that fills up, a
// file system mounted read-only, a file where the folder should be. Each run
// plays a level to a win (a save) and stores a preference, and must end as
// usual with a clear error line, the files that were there exactly as they
// were, and the stored values still readable.
//
// The file systems are small tmpfs mounts, so these need root with the right
// to mount (CI runs as root); elsewhere they are skipped.
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/SaveRecordCheck.h"
#include "support/TempFolder.h"
#include "support/TestData.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

// Wins `level` and stores coins; a game that hangs on the folder fails the run.
std::string WinAndStore(int level, int coins) {
    std::string script = "setpref coins " + std::to_string(coins) + "\npref coins\nset GameManager.CurrentLevel " +
                         std::to_string(level) + "\nload GamePlay\nframes 1\n";
    for (int task = 0; task < level + 2; ++task) script += "call GameManager.TaskComplete\n";
    return script + "wait 1\nstate\n";
}

std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = output.find("log error ", at)) != std::string::npos) {
        const size_t end = output.find('\n', at);
        lines.push_back(output.substr(at, end - at));
        at = end;
    }
    return lines;
}

std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadText(entry.path().string());
    return files;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class HostileDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data);
        WriteText(script.string(), "");
    }
    void TearDown() override {
        if (mounted) ::umount2(data.c_str(), MNT_DETACH);
    }
    // A tmpfs of `bytes` at the data folder; false (the test skips) where mounting is not allowed.
    bool MountSmallDisk(size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted = ::mount("tmpfs", data.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted) reason = std::strerror(errno);
        return mounted;
    }
    testsupport::GameRun Play(const std::string& text) {
        WriteText(script.string(), text);
        testsupport::GameRun run = testsupport::RunGame(data, script, std::chrono::seconds(60));
        EXPECT_FALSE(run.killed) << "the game hung on the data folder";
        return run;
    }

    testsupport::TempFolder dir;
    fs::path data = dir.Path() / "data";
    fs::path script = dir.Path() / "script.txt";
    bool mounted = false;
    std::string reason;
};

TEST_F(HostileDataFolder, AFullDiskKeepsTheLastSaveAndTheStoredPreferences) {
    if (!MountSmallDisk(256 * 1024)) GTEST_SKIP() << "cannot mount a tmpfs here: " << reason;
    testsupport::GameRun first = Play(WinAndStore(1, 500));
    ASSERT_EQ(ErrorLines(first.output), std::vector<std::string>{}) << first.output;

    // Fill the disk to the last byte.
    {
        std::ofstream filler(data / "filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    const auto before = Contents(data);

    testsupport::GameRun full = Play(WinAndStore(2, 900));
    const std::vector<std::string> errors = ErrorLines(full.output);
    EXPECT_TRUE(Has(errors, "Could not write the save file")) << full.output;
    EXPECT_TRUE(Has(errors, "No space left on device")) << full.output;
    EXPECT_NE(full.output.find("\n= 900\n"), std::string::npos) << "the run plays on with its own values";
    const auto after = Contents(data);
    EXPECT_EQ(after.at("SavedGame.json"), before.at("SavedGame.json"));
    EXPECT_TRUE(testsupport::IsSealedRecord(after.at("SavedGame.json")));
    for (const auto& [name, text] : after)
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary left on the full disk: " << name;

    // Room again: the next start finds level 1 won, its 500 coins and the 120 it paid.
    fs::remove(data / "filler");
    testsupport::GameRun later = Play("pref coins\n");
    EXPECT_EQ(ErrorLines(later.output), std::vector<std::string>{}) << later.output;
    EXPECT_NE(later.output.find("\n= 620\n"), std::string::npos) << later.output;
}

TEST_F(HostileDataFolder, AReadOnlyFileSystemIsReadAndLeftExactlyAsItWas) {
    if (!MountSmallDisk(1024 * 1024)) GTEST_SKIP() << "cannot mount a tmpfs here: " << reason;
    Play(WinAndStore(1, 500));
    ASSERT_EQ(::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    const auto before = Contents(data);

    testsupport::GameRun run = Play(WinAndStore(2, 900) + "pref coins\n");
    const std::vector<std::string> errors = ErrorLines(run.output);
    // One line for the preferences, said at the start rather than at every set;
    // the save says so when the win writes it.
    ASSERT_EQ(errors.size(), 2u) << run.output;
    EXPECT_TRUE(Has(errors, "changes made in this run will not be stored")) << run.output;
    EXPECT_TRUE(Has(errors, "Could not write the save file")) << run.output;
    EXPECT_TRUE(Has(errors, "Read-only file system")) << run.output;
    EXPECT_NE(run.output.find("Game Load Successful"), std::string::npos) << "the save was read";
    EXPECT_EQ(Contents(data), before);
}

TEST_F(HostileDataFolder, AFileWhereTheFolderShouldBeIsNamedOnceAndKept) {
    data = dir.Path() / "not-a-folder";
    WriteText(data.string(), "someone's notes");
    testsupport::GameRun run = Play(WinAndStore(1, 500) + "pref coins\n");
    const std::vector<std::string> errors = ErrorLines(run.output);
    ASSERT_EQ(errors.size(), 1u) << run.output;
    EXPECT_NE(errors[0].find(data.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("nothing of this run will be stored"), std::string::npos) << errors[0];
    EXPECT_EQ(run.output.find("New Game Creation Successful"), std::string::npos);
    EXPECT_NE(run.output.find("\n= 500\n"), std::string::npos) << "preferences live in memory for the run";
    EXPECT_EQ(ReadText(data.string()), "someone's notes");
}

}  // namespace
