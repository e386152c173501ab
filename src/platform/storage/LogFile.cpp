#include "platform/storage/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace platform {

LogFile::LogFile(std::string path, std::uintmax_t limitBytes) : path_(std::move(path)), limit_(limitBytes) {
    if (Open(false) && size_ >= limit_) MoveAside();
}

LogFile::~LogFile() {
    if (sink_ >= 0) engine::Debug::RemoveSink(sink_);
    WriteRepeats();
    if (fd_ >= 0) ::close(fd_);
}

bool LogFile::Open(bool fresh) {
    // O_NONBLOCK: a FIFO at the name must not hang the start; O_NOFOLLOW: a
    // link there must not get our lines appended to whatever it points at.
    int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    if (fresh) flags |= O_EXCL;
    int fd = ::open(path_.c_str(), flags, 0644);
    // Someone made the name between the move and here: take it as any start would.
    if (fd < 0 && fresh && errno == EEXIST) fd = ::open(path_.c_str(), flags & ~O_EXCL, 0644);
    if (fd < 0) {
        // A FIFO with no reader refuses a non-blocking open for writing.
        reason_ = errno == ELOOP ? "is a symbolic link, not a file"
                  : errno == ENXIO ? "is not a regular file"
                                   : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason_ = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason_ = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
    } else if (info.st_nlink > 1) {
        reason_ = "has other names (a hard link), so it is not the game's own file";
    } else {
        fd_ = fd;
        size_ = static_cast<std::uintmax_t>(info.st_size);
        return true;
    }
    ::close(fd);
    return false;
}

void LogFile::MoveAside() {
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".1", ec);
    if (!ec) {
        ::close(fd_);
        fd_ = -1;
        if (!Open(true)) return;
    } else {
        // The file stays as it is and grows on: emptying it would lose lines,
        // and it may not even be a file the game made.
        moveFailed_ = true;
        Append(FormatLine(engine::LogLevel::Warning, "Log file: the previous one could not be kept as " + path_ +
                                                         ".1: " + ec.message() + "; going on in this one"));
    }
}

void LogFile::Append(const std::string& line) {
    if (fd_ < 0) return;
    if (!moveFailed_ && size_ > 0 && size_ + line.size() > limit_) {
        MoveAside();
        if (fd_ < 0) return;
    }
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk: the line is lost, the game goes on
        rest.remove_prefix(static_cast<std::size_t>(n));
        size_ += static_cast<std::uintmax_t>(n);
    }
}

void LogFile::WriteRepeats() {
    if (repeats_ == 0) return;
    const std::uintmax_t n = repeats_;
    repeats_ = 0;
    Append(FormatLine(lastLevel_, "(last line repeated " + std::to_string(n) + (n == 1 ? " time)" : " times)")));
}

void LogFile::Write(engine::LogLevel level, std::string_view text) {
    if (fd_ < 0) return;
    // A dialog that logs every frame would fill the file with one line.
    if (haveLast_ && level == lastLevel_ && text == lastText_) {
        ++repeats_;
        return;
    }
    WriteRepeats();
    lastLevel_ = level;
    lastText_.assign(text);
    haveLast_ = true;
    Append(FormatLine(level, text));
}

void LogFile::Attach() {
    if (fd_ < 0) {
        engine::Debug::LogWarning("Log file could not be opened: " + path_ + ": " + reason_);
        return;
    }
    if (sink_ < 0) sink_ = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) { Write(level, text); });
}

std::string LogFile::FormatLine(engine::LogLevel level, std::string_view text) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    const std::size_t stampLength = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line(stamp, stampLength);
    line += ' ';
    line += engine::LogLevelName(level);
    line += ": ";
    for (char c : text) {
        if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else line += c;
    }
    line += '\n';
    return line;
}

int LogFile::EchoToStandardError() {
    return engine::Debug::AddSink(
        [](engine::LogLevel level, std::string_view text) { std::cerr << FormatLine(level, text) << std::flush; });
}

}  // namespace platform
