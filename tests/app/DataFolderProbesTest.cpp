// The data folder's promises tried from outside, as an unlucky user or a
// hostile file would: the folder reached through a link, a lock file that is a
// link, unreadable or deleted, a FIFO where a file should be, a preference file
// with triggers that swallow writes, a file in place of the folder. Each runs
// the game itself and reads what it printed and what it left.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/DataFolderLock.h"
#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kGame;
using testsupport::ReadText;
using testsupport::Shell;
using testsupport::WriteText;

std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
}

// The headless game on `data` with `commands` on its standard input; every
// line it printed, standard error included. A game that hangs is ended by
// `timeout` (status 124) rather than holding up the tests.
std::string Play(const fs::path& data, const std::string& commands, int& exitCode) {
    int status = 0;
    const std::string out = Shell("printf '" + commands + "' | timeout 60 " + kGame + " --headless --seed 3 --data-dir " +
                                      data.string() + " --script - 2>&1",
                                  status);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// The windowed game with no display: it plays headless for `frames` and keeps its log file.
std::string PlayWindowed(const fs::path& data, int frames, int& exitCode) {
    int status = 0;
    const std::string out = Shell("env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 " + kGame + " --seed 3 --frames " +
                                      std::to_string(frames) + " --data-dir " + data.string() + " 2>&1 </dev/null",
                                  status);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace

TEST(DataFolderProbes, CoinsSetThroughALinkedDataPathReadBack) {
    testsupport::TempFolder dir;
    fs::create_directories(dir.Path() / "real");
    fs::create_directory_symlink(dir.Path() / "real", dir.Path() / "home");  // a home folder that is a link
    const fs::path data = dir.Path() / "home" / "data";
    int code = 0;
    const std::string first = Play(data, "setpref coins 5\\nsetpref Gun3 1\\n", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(LinesWith(first, "error"), std::vector<std::string>{}) << first;
    const std::string second = Play(data, "pref coins\\npref Gun3\\n", code);
    EXPECT_EQ(LinesWith(second, "= "), (std::vector<std::string>{"= 5", "= 1"})) << second;
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "real" / "data" / "prefs.sqlite3"));
}

TEST(DataFolderProbes, NoLockFileTrickLetsASecondGameIn) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& data)> before;  // before the first game takes the folder
        std::function<void(const fs::path& data)> during;  // while it holds it
    };
    const auto none = [](const fs::path&) {};
    const Case cases[] = {
        {"a link to another file",
         [](const fs::path& d) {
             WriteText((d.parent_path() / "elsewhere").string(), "someone's file");
             fs::remove(d / "zombietown.lock");
             fs::create_symlink(d.parent_path() / "elsewhere", d / "zombietown.lock");
         },
         none},
        {"a dangling link",
         [](const fs::path& d) {
             fs::remove(d / "zombietown.lock");
             fs::create_symlink(d.parent_path() / "nowhere", d / "zombietown.lock");
         },
         none},
        {"no one may open it", [](const fs::path& d) { ::chmod((d / "zombietown.lock").c_str(), 0); }, none},
        {"a folder in its place",
         [](const fs::path& d) {
             fs::remove(d / "zombietown.lock");
             fs::create_directory(d / "zombietown.lock");
         },
         none},
        {"deleted while the first game runs", none, [](const fs::path& d) { fs::remove(d / "zombietown.lock"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder dir;
        const fs::path data = dir.Path() / "data";
        int code = 0;
        Play(data, "setpref coins 5000\\n", code);
        ASSERT_EQ(code, 0);
        const std::string save = ReadText((data / "SavedGame.json").string());
        c.before(data);
        {
            platform::DataFolderLock first(data);  // this test process is the first game
            ASSERT_EQ(first.state(), platform::DataFolderLock::State::Held) << first.reason();
            c.during(data);
            const std::string out = Play(data, "setpref coins 1\\ncall MainMenu.ResetSaveData\\n", code);
            EXPECT_EQ(code, 3) << out;
            const std::vector<std::string> lines = LinesWith(out, "");
            ASSERT_EQ(lines.size(), 1u) << out;
            EXPECT_NE(lines[0].find("in use"), std::string::npos) << lines[0];
        }
        EXPECT_EQ(ReadText((data / "SavedGame.json").string()), save);
        if (fs::exists(dir.Path() / "elsewhere")) {
            EXPECT_EQ(ReadText((dir.Path() / "elsewhere").string()), "someone's file");
        }
        const std::string later = Play(data, "pref coins\\n", code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(LinesWith(later, "= "), std::vector<std::string>{"= 5000"}) << later;
    }
}

// A FIFO with no writer blocks a plain open forever; the game must start and say so.
TEST(DataFolderProbes, AFifoAtEitherNameStartsTheGameWithAnErrorLine) {
    testsupport::TempFolder dir;
    const fs::path prefsData = dir.Path() / "prefs";
    fs::create_directories(prefsData);
    ASSERT_EQ(::mkfifo((prefsData / "prefs.sqlite3").c_str(), 0644), 0);
    int code = 0;
    const std::string out = Play(prefsData, "setpref coins 5\\npref coins\\n", code);
    EXPECT_EQ(code, 0) << out;
    const std::vector<std::string> errors = LinesWith(out, "log error");
    ASSERT_EQ(errors.size(), 1u) << out;
    EXPECT_NE(errors[0].find((prefsData / "prefs.sqlite3").string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
    EXPECT_EQ(LinesWith(out, "= "), std::vector<std::string>{"= 5"}) << "the run keeps its preferences in memory";
    EXPECT_TRUE(fs::is_fifo(prefsData / "prefs.sqlite3"));

    const fs::path logData = dir.Path() / "log";
    fs::create_directories(logData);
    ASSERT_EQ(::mkfifo((logData / "zombietown.log").c_str(), 0644), 0);
    const std::string windowed = PlayWindowed(logData, 1, code);
    EXPECT_EQ(code, 0) << windowed;
    const std::vector<std::string> said = LinesWith(windowed, "no log file");
    ASSERT_EQ(said.size(), 1u) << windowed;
    EXPECT_NE(said[0].find((logData / "zombietown.log").string()), std::string::npos) << said[0];
    EXPECT_TRUE(fs::is_fifo(logData / "zombietown.log"));
}

TEST(DataFolderProbes, ALogLinksTargetIsLeftByteForByte) {
    testsupport::TempFolder dir;
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    const std::string precious(5'000'000, 'p');  // over the log's limit: a taken file would be rotated at start
    WriteText((dir.Path() / "precious").string(), precious);
    fs::create_symlink(dir.Path() / "precious", data / "zombietown.log");
    fs::create_directories(data / "zombietown.log.1" / "occupied");  // and a rotation that would fail
    int code = 0;
    const std::string out = PlayWindowed(data, 30, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(LinesWith(out, "no log file").size(), 1u) << out;
    EXPECT_TRUE(ReadText((dir.Path() / "precious").string()) == precious) << "the link's target changed";
    EXPECT_TRUE(fs::is_symlink(data / "zombietown.log"));
}

TEST(DataFolderProbes, APreferenceFileWithTriggersIsNotTakenAndSaysSo) {
    testsupport::TempFolder dir;
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    const std::string file = (data / "prefs.sqlite3").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "INSERT INTO prefs VALUES ('coins', 7);"
                           "CREATE TRIGGER a BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END;"
                           "CREATE TRIGGER b BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string bytes = ReadText(file);
    int code = 0;
    const std::string out = Play(data, "setpref coins 5\\npref coins\\n", code);
    EXPECT_EQ(code, 0);
    const std::vector<std::string> errors = LinesWith(out, "log error");
    ASSERT_EQ(errors.size(), 1u) << out;
    EXPECT_NE(errors[0].find("trigger"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("in memory"), std::string::npos) << errors[0];
    EXPECT_EQ(LinesWith(out, "= "), std::vector<std::string>{"= 5"});
    EXPECT_TRUE(ReadText(file) == bytes) << "left as it is";
    EXPECT_EQ(testsupport::FolderEntries(data), (std::vector<std::string>{"prefs.sqlite3", "zombietown.lock"}))
        << "no -wal, -shm or -journal left beside it";
}

TEST(DataFolderProbes, AFileInPlaceOfTheFolderIsOneErrorLineInAll) {
    testsupport::TempFolder dir;
    const fs::path data = dir.Path() / "not-a-folder";
    WriteText(data.string(), "someone's notes");
    int code = 0;
    // The windowed game's start: the log file, the lock, the save, the preferences and the reminders.
    const std::string out = PlayWindowed(data, 700, code);
    EXPECT_EQ(code, 0) << out;
    const std::vector<std::string> errors = LinesWith(out, "error");
    ASSERT_EQ(errors.size(), 1u) << out;
    EXPECT_NE(errors[0].find("nothing of this run will be stored"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadText(data.string()), "someone's notes");
}

// A folder the game may use but not open for its lock (search but no read
// permission) would let two games in unlocked; it is refused like one in use.
TEST(DataFolderProbes, AFolderThatCannotBeLockedIsRefusedWithOneLine) {
    testsupport::TempFolder dir;
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod(data.c_str(), 0333);  // others may enter and write, not list or open
    // Root opens any folder: the game then runs as another user.
    const std::string as = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    int status = 0;
    const std::string out = Shell("printf 'setpref coins 1\\n' | " + as + kGame + " --headless --data-dir " +
                                      data.string() + " --script - 2>&1",
                                  status);
    ::chmod(data.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status << ": " << out;
    const std::vector<std::string> lines = LinesWith(out, "");
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_NE(lines[0].find("cannot be locked"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(data.string()), std::string::npos) << lines[0];
    EXPECT_EQ(testsupport::FolderEntries(data), std::vector<std::string>{}) << "nothing written";
}
