#pragma once
// The windowed game's log: every debug-log line, with its time and level,
// appended to a file in the data folder and flushed at once (a crash keeps
// every line written before it). The file is kept to a limit: once it would
// pass it, at start or while running, it is moved aside to the same name with
// ".1" appended (replacing the older one there) and a fresh file begun.
#include <cstdint>
#include <cstdio>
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

    bool IsOpen() const { return file_ != nullptr; }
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
    void OpenFresh(const char* mode);
    void MoveAside();

    std::string path_;
    std::uintmax_t limit_;
    std::FILE* file_ = nullptr;
    std::uintmax_t size_ = 0;
    std::string reason_;
    int sink_ = -1;
};

}  // namespace platform
