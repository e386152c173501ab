#pragma once
// The windowed game's log: every debug-log line, with its time and level,
// appended to a file in the data folder and written at once (a crash keeps
// every line written before it). A line that repeats the one before it (same
// level, same text) is not written again: the next different line, or the
// close, first writes "(last line repeated N times)". The file is kept to a
// limit: once it would pass it, at start or while running, it is moved aside
// to the same name with ".1" appended (replacing the older one there) and a
// fresh file begun; when that move fails the game says so in the file and
// goes on appending to it, as it never empties a file.
//
// Only a regular file with one name is written: a symbolic link, a hard link,
// a pipe or a device at the name is left alone (it is opened without following
// links and without blocking, then checked), and the log goes nowhere.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"

namespace platform {

class LogFile {
public:
    static constexpr std::uintmax_t kDefaultLimitBytes = 4u << 20;

    // Never throws: when the file cannot be opened, IsOpen() is false, Reason()
    // says why, and every write is dropped.
    explicit LogFile(std::string path, std::uintmax_t limitBytes = kDefaultLimitBytes);
    ~LogFile();  // stops listening to the debug log and closes the file
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Reason() const { return reason_; }
    const std::string& Path() const { return path_; }

    void Write(engine::LogLevel level, std::string_view text);

    // From now until this object goes, every debug-log line is written here;
    // a file that could not be opened says so in a warning line instead.
    void Attach();

    // "2026-12-23 17:20:01 warning: TEXT", local time; a newline in TEXT is written \n.
    static std::string FormatLine(engine::LogLevel level, std::string_view text);

    // Prints every debug-log line on standard error in the same format; returns the sink's id.
    static int EchoToStandardError();

private:
    // Opens the file at path_ for appending; `fresh`: it must be new (after a move).
    bool Open(bool fresh);
    void MoveAside();
    void Append(const std::string& line);
    void WriteRepeats();

    std::string path_;
    std::uintmax_t limit_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    std::string reason_;
    int sink_ = -1;
    bool moveFailed_ = false;  // tried once this run: not again at every line
    // The last line written, and how often it came again since.
    engine::LogLevel lastLevel_ = engine::LogLevel::Info;
    std::string lastText_;
    bool haveLast_ = false;
    std::uintmax_t repeats_ = 0;
};

}  // namespace platform
