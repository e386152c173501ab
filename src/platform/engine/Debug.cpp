/*
 * Passes log lines to one shared list of sinks. The level helpers all go through Write, which
 * stores nothing itself. A LogCapture is one such sink: it joins the list when constructed, leaves
 * it when destroyed and answers queries from its own copies.
 */
#include "platform/engine/Debug.h"

#include "platform/engine/ListenerList.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
// Built on first use, so logging during another file's static initialisation works.
ListenerList<Debug::Sink>& Sinks() {
    static ListenerList<Debug::Sink> sinks;
    return sinks;
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value cast from outside the enumerators.
    return "info";
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) { Sinks().Call(level, text); }

int Debug::AddSink(Sink sink) { return Sinks().Add(std::move(sink)); }

void Debug::RemoveSink(int id) { Sinks().Remove(id); }

void Debug::ClearSinks() { Sinks().Clear(); }

LogCapture::LogCapture() {
    sink_ = Debug::AddSink([this](LogLevel level, std::string_view text) {
        // Copied because the view need not outlive the call.
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Debug::RemoveSink(sink_); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text == text;
    }));
}

// Matches a substring at any level, unlike Count, which needs the level and whole text; an empty
// text matches any captured line.
bool LogCapture::ContainsText(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    });
}

}  // namespace engine
