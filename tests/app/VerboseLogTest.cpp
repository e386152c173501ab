// The game's log lines from the command line: the windowed game's log file
// in the data folder, and --verbose on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>
#include <string>
#include <sys/wait.h>

#include "platform/storage/DataFolderLock.h"
#include "platform/storage/LogFile.h"
#include "support/TempFolder.h"

namespace {
const std::string kGame = std::string(ZT_BINARY_DIR) + "/src/zombietown";

int RunGame(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The line's text after its time stamp, or empty when it has none.
std::string Text(const std::string& line) { return line.size() > 20 && line[4] == '-' ? line.substr(20) : ""; }

std::vector<std::string> Texts(const std::string& text, bool stampedOnly) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string t = Text(text.substr(start, end - start));
        if (!t.empty() || !stampedOnly) out.push_back(t);
    }
    return out;
}
}  // namespace

TEST(VerboseLog, TheWindowedGameLogsToItsDataFolderAndWithVerboseToStandardErrorToo) {
    testsupport::TempFolder dir;
    const std::string data = dir.File("data"), err = dir.File("stderr"), out = dir.File("stdout");
    // No display: the windowed game runs headless, as it does on a server, and still keeps its log.
    const std::string game = "env -u DISPLAY -u WAYLAND_DISPLAY " + kGame + " --frames 30 --data-dir " + data;
    ASSERT_EQ(RunGame(game + " --verbose >" + out + " 2>" + err), 0);
    const std::vector<std::string> logged = Texts(testsupport::ReadText(data + "/zombietown.log"), false);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged[0].rfind("info: New Game Creation Successful --> ", 0), 0u) << logged[0];
    for (const std::string& line : logged) EXPECT_FALSE(line.empty()) << "a line without its time stamp";
    EXPECT_EQ(Texts(testsupport::ReadText(err), true), logged) << "stderr echoes every logged line";

    // A second run appends; without --verbose standard error carries no log line.
    ASSERT_EQ(RunGame(game + " >" + out + " 2>" + err), 0);
    EXPECT_GT(Texts(testsupport::ReadText(data + "/zombietown.log"), false).size(), logged.size());
    EXPECT_TRUE(Texts(testsupport::ReadText(err), true).empty());

    // The console (--headless) prints its log lines on standard output and keeps no log file.
    const std::string quiet = dir.File("quiet");
    ASSERT_EQ(RunGame(kGame + " --headless --frames 30 --data-dir " + quiet + " >" + out + " 2>" + err), 0);
    EXPECT_FALSE(std::filesystem::exists(quiet + "/zombietown.log"));
}

TEST(VerboseLog, AGameRefusedTheFolderLeavesTheLogOfTheGameThatHoldsIt) {
    testsupport::TempFolder dir;
    const std::string log = dir.File("zombietown.log");
    const std::string held(platform::LogFile::kDefaultLimitBytes, 'x');  // full: a game that opened it would move it aside
    testsupport::WriteText(log, held);
    platform::DataFolderLock lock(dir.Path());  // this test process is the first game
    ASSERT_EQ(lock.state(), platform::DataFolderLock::State::Held);
    EXPECT_EQ(RunGame("env -u DISPLAY -u WAYLAND_DISPLAY " + kGame + " --frames 30 --data-dir " + dir.Path().string() +
                      " >/dev/null 2>&1"),
              3);
    EXPECT_EQ(testsupport::ReadText(log), held);
    EXPECT_FALSE(std::filesystem::exists(log + ".1"));
}
