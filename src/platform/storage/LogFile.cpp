#include "platform/storage/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace platform {

LogFile::LogFile(std::string path, std::uintmax_t limitBytes) : path_(std::move(path)), limit_(limitBytes) {
    std::error_code ec;
    const std::uintmax_t existing = std::filesystem::is_regular_file(path_, ec) ? std::filesystem::file_size(path_, ec) : 0;
    if (!ec && existing >= limit_) MoveAside();
    else OpenFresh("ab");
}

LogFile::~LogFile() {
    if (sink_ >= 0) engine::Debug::RemoveSink(sink_);
    if (file_) std::fclose(file_);
}

void LogFile::OpenFresh(const char* mode) {
    file_ = std::fopen(path_.c_str(), mode);
    if (!file_) {
        reason_ = std::strerror(errno);
        size_ = 0;
        return;
    }
    std::fseek(file_, 0, SEEK_END);
    const long at = std::ftell(file_);
    size_ = at > 0 ? static_cast<std::uintmax_t>(at) : 0;
}

void LogFile::MoveAside() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".1", ec);
    // Truncating even when the move failed keeps the log within its limit.
    OpenFresh("wb");
    if (ec && file_) {
        const std::string note =
            FormatLine(engine::LogLevel::Warning, "Log file: the previous one could not be kept as " + path_ + ".1: " +
                                                      ec.message());
        size_ += std::fwrite(note.data(), 1, note.size(), file_);
        std::fflush(file_);
    }
}

void LogFile::Write(engine::LogLevel level, std::string_view text) {
    if (!file_) return;
    const std::string line = FormatLine(level, text);
    if (size_ > 0 && size_ + line.size() > limit_) {
        MoveAside();
        if (!file_) return;
    }
    size_ += std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

void LogFile::Attach() {
    if (!file_) {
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
