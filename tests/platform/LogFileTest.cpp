// The windowed game's log file: lines appended as they are written, kept to a
// limit with the previous file beside it, never a crash when it cannot be written.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/storage/LogFile.h"
#include "support/TempFolder.h"

using engine::Debug;
using engine::LogLevel;
using platform::LogFile;
using testsupport::ReadText;
using testsupport::WriteText;

namespace {
// The texts of a log file's lines, their time stamps checked and dropped.
std::vector<std::string> Texts(const std::string& path) {
    // The first group starts at the level, so m[1] is the line without its time stamp.
    static const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d ((info|warning|error): .*))");
    std::vector<std::string> texts;
    std::string all = ReadText(path);
    std::size_t start = 0;
    // Only text closed by a newline is taken as a line. One that does not fit the pattern is kept
    // with a mark rather than skipped, so a comparison with the expected list fails and shows it.
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        std::smatch m;
        const std::string one = all.substr(start, end - start);
        if (std::regex_match(one, m, line)) texts.push_back(m[1]);
        else texts.push_back("MALFORMED " + one);
    }
    // Whatever follows the last newline is a line that was not finished; it is marked so that it
    // cannot pass for a whole one.
    if (start != all.size()) texts.push_back("UNTERMINATED " + all.substr(start));
    return texts;
}
}  // namespace

TEST(LogFile, AppendsEveryDebugLineOneALineAndKeepsThePreviousRunsLines) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("zombietown.log");
    {
        // The inner scope destroys the log, and so closes its file, before the text is read or a
        // second run opens it.
        LogFile log(path);
        ASSERT_TRUE(log.IsOpen()) << log.Reason();
        log.Attach();
        Debug::Log("Game Load Successful --> /data/SavedGame.json");
        Debug::LogWarning("two\nlines");
        Debug::LogError("broken");
    }
    // This must not reach the file or touch the destroyed log; the expected list below has no such
    // line.
    Debug::Log("after the file closed");  // its sink went with it
    {
        LogFile log(path);
        log.Attach();
        Debug::Log("second run");
    }
    // The line break inside the warning is written as a backslash and an n, which keeps one
    // message to one line. The second run's line follows the first run's because opening appends.
    EXPECT_EQ(Texts(path), (std::vector<std::string>{"info: Game Load Successful --> /data/SavedGame.json",
                                                     "warning: two\\nlines", "error: broken", "info: second run"}));
}

TEST(LogFile, KeepsToItsLimitWithThePreviousFileBesideIt) {
    // The limit is 204 bytes, and six lines fill it exactly, so the seventh is the first that does
    // not fit.
    const std::uintmax_t limit = 6 * 34;  // "YYYY-MM-DD HH:MM:SS info: line NN\n" is 34 bytes: six fit
    const std::string old(150, 'x'), full(limit + 10, 'y');
    struct Case {
        const char* what;
        // "FULL" stands for the 214 bytes of `full`, already over the limit; any other text here
        // makes an empty file.
        const char* existing;  // nullptr: no file yet
        const char* existingAside;
        int lines;              // "line N" written this run
        std::vector<std::string> current, aside;
    };
    // The number is padded to two digits so that each line has the same length, which the limit's
    // sum of 34 bytes a line relies on. It holds for numbers up to 99.
    auto text = [](int n) { return std::string(n < 10 ? "line 0" : "line ") + std::to_string(n); };
    auto lines = [&text](int from, int to) {
        std::vector<std::string> v;
        for (int i = from; i <= to; ++i) v.push_back("info: " + text(i));
        return v;
    };
    const Case cases[] = {
        {"first start", nullptr, nullptr, 3, lines(1, 3), {}},
        {"a small file from the last run is added to", "", nullptr, 2, lines(1, 2), {}},
        {"full while running", nullptr, nullptr, 8, lines(7, 8), lines(1, 6)},
        {"twice full while running: only the last full one kept", nullptr, nullptr, 14, lines(13, 14), lines(7, 12)},
        {"over the limit at start", "FULL", "an older one", 1, lines(1, 1), {"FULL"}},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder dir;
        const std::string path = dir.File("zombietown.log");
        if (c.existing) WriteText(path, std::string(c.existing) == "FULL" ? full : "");
        if (c.existingAside) WriteText(path + ".1", c.existingAside);
        {
            LogFile log(path, limit);
            ASSERT_TRUE(log.IsOpen()) << c.what << ": " << log.Reason();
            for (int i = 1; i <= c.lines; ++i) log.Write(LogLevel::Info, text(i));
        }
        EXPECT_EQ(Texts(path), c.current) << c.what;
        EXPECT_LE(std::filesystem::file_size(path), limit) << c.what;
        // The filler has no time stamps or newlines, so Texts would mark it as unterminated; it is
        // compared byte for byte instead.
        if (c.aside.size() == 1 && c.aside[0] == "FULL") {
            EXPECT_EQ(ReadText(path + ".1"), full) << c.what << ": the whole previous file, as it was";
        } else if (c.aside.empty()) {
            EXPECT_FALSE(std::filesystem::exists(path + ".1")) << c.what;
        } else {
            EXPECT_EQ(Texts(path + ".1"), c.aside) << c.what;
        }
    }
}

TEST(LogFile, AFileThatCannotBeWrittenDropsItsLinesWithoutHarm) {
    testsupport::TempFolder dir;
    // Two ways to fail: the path is itself a folder, or the folder that should hold the file does
    // not exist.
    for (const std::string& path : {dir.Path().string(), dir.File("missing/zombietown.log")}) {
        // The capture is set up before the log so that it is in place when the warning is given.
        engine::LogCapture capture;
        LogFile log(path);
        EXPECT_FALSE(log.IsOpen()) << path;
        EXPECT_FALSE(log.Reason().empty()) << path;
        log.Attach();
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Log file could not be opened: " + path + ": " + log.Reason()));
        // Both ways in, through Debug and directly, must be harmless on a log that is not open.
        // There is nothing to compare; getting past these calls is the test.
        Debug::Log("nowhere to go");
        log.Write(LogLevel::Error, "nor this");
    }
}

TEST(LogFile, APreviousFileThatCannotBeReplacedKeepsTheCurrentOneAndGoesOnInIt) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("zombietown.log");
    // A file cannot be renamed over a folder, and the entry inside keeps the folder from being
    // removed as an empty one.
    std::filesystem::create_directories(path + ".1/occupied");  // a folder in the way of the move
    // 300 bytes against the limit of 200 below make a move aside due from the start.
    const std::string earlier(300, 'z');
    WriteText(path, earlier);
    {
        LogFile log(path, 200);
        ASSERT_TRUE(log.IsOpen());
        log.Write(LogLevel::Info, "fresh");
        log.Write(LogLevel::Info, "and more");  // no second try, no second warning
    }
    // Nothing of the earlier lines is lost: the game never empties a file.
    const std::string all = ReadText(path);
    // The old bytes must still lead the file. They are then cut off, because they end without a
    // newline: the first new line is joined to them and would not match the pattern in Texts.
    ASSERT_EQ(all.rfind(earlier, 0), 0u);
    WriteText(path, all.substr(earlier.size()));
    const std::vector<std::string> texts = Texts(path);
    ASSERT_EQ(texts.size(), 3u);
    // Only the beginning is compared, since the reason after the last colon comes from the failed
    // move and is not fixed here.
    EXPECT_EQ(texts[0].rfind("warning: Log file: the previous one could not be kept as " + path + ".1: ", 0), 0u);
    EXPECT_EQ(texts[1], "info: fresh");
    EXPECT_EQ(texts[2], "info: and more");
}

// The first of a run of equal lines is written at once and the rest are counted. The count is
// written when a different line arrives or the log closes: 11154 calls give one line and "repeated
// 11153 times".
TEST(LogFile, ARepeatedLineIsWrittenOnceThenCounted) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("zombietown.log");
    {
        LogFile log(path);
        for (int i = 0; i < 11154; ++i) log.Write(LogLevel::Warning, "Game loose being called multiple times !");
        log.Write(LogLevel::Info, "next");
        log.Write(LogLevel::Info, "next");
        log.Write(LogLevel::Error, "next");  // another level is another line
        // A line that came once gets no count after it.
        log.Write(LogLevel::Info, "once");
        log.Write(LogLevel::Info, "at the end");
        log.Write(LogLevel::Info, "at the end");
        // No other line follows, so the count of 2 has to be written as the log closes.
        log.Write(LogLevel::Info, "at the end");
    }
    EXPECT_EQ(Texts(path), (std::vector<std::string>{"warning: Game loose being called multiple times !",
                                                     "warning: (last line repeated 11153 times)", "info: next",
                                                     "info: (last line repeated 1 time)", "error: next", "info: once",
                                                     "info: at the end", "info: (last line repeated 2 times)"}));
}

TEST(LogFile, OnlyARegularFileOfItsOwnIsWrittenAndWhatALinkPointsAtIsLeftAsItWas) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("zombietown.log");
    const std::string target = dir.File("precious");
    const std::string precious(5000, 'p');
    struct Case {
        const char* what;
        // Puts something other than a plain file of the log's own at `path`; `target` is the file
        // the two links lead to.
        void (*make)(const std::string& path, const std::string& target);
    };
    const Case cases[] = {
        {"a symbolic link", [](const std::string& p, const std::string& t) { std::filesystem::create_symlink(t, p); }},
        {"a hard link", [](const std::string& p, const std::string& t) { std::filesystem::create_hard_link(t, p); }},
        {"a FIFO", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a link leaves the file it points at alone, so each case starts from a clear
        // path and a freshly written target.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".1");
        WriteText(target, precious);
        c.make(path, target);
        std::filesystem::create_directories(path + ".1/occupied");  // and a rotation that would fail
        {
            engine::LogCapture capture;
            // A small limit: a rotation would be due at once if the file were taken.
            LogFile log(path, 100);
            EXPECT_FALSE(log.IsOpen());
            log.Attach();
            EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Log file could not be opened: " + path + ": " + log.Reason()));
            // Lines sent after the refusal must not find their way through the link either, which
            // the target's contents show below.
            for (int i = 0; i < 20; ++i) Debug::Log("line " + std::to_string(i));
        }
        // The target is 5000 bytes and the log's limit 100, so appending, emptying or moving it
        // would all show here.
        EXPECT_EQ(ReadText(target), precious);
        EXPECT_TRUE(std::filesystem::is_directory(path + ".1/occupied"));
    }
}
