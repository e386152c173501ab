#pragma once
// The headless console: runs the game at a fixed step, reads commands one a
// line and writes one event a line (seed, scene switches, log lines, platform
// events, answers). The protocol is public: extend it, never break it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ConsoleOptions {
    std::optional<std::string> dataDir;
    std::string scene = "SplashScreen";
    uint32_t seed = 0;
    double dt = 1.0 / 60.0;
    bool android = false;
};

class Console {
public:
    // Sets up the process for a run: fresh state, seed, sinks, data folder,
    // stored preferences, content, and the first scene. Writes `seed N` first.
    Console(const ConsoleOptions& options, std::ostream& out);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // One command line. False once the run should end (`quit`).
    bool Execute(const std::string& line);
    void RunFrames(int64_t count);

    // Further commands (the combat issue's `aim` and `shoot`) join through here.
    using Command = std::function<void(Console&, const std::vector<std::string>& args)>;
    static void AddCommand(std::string name, Command command);

    void Answer(const std::string& value);
    void Refuse(const std::string& why);
    void Emit(const std::string& line);

private:
    void StepFrame();
    void Dispatch(const std::string& verb, const std::string& rest);
    std::string StateJson() const;

    std::ostream& out_;
    ConsoleOptions options_;
    int logSink_ = -1;
    int eventListener_ = -1;
    int sceneListener_ = -1;
    bool backKeyNext_ = false;
};

// Console lines are commands of a few dozen bytes; a longer one is refused.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
enum class LineRead { Line, TooLong, End };
// One line without its newline (a last line without one counts). A line over
// maxBytes is read to its end without keeping it, so a stream with no newline
// costs no more memory than maxBytes; `line` is then empty.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t maxBytes = kMaxLineBytes);

// Splits a console line into words; "quoted text" is one word (quotes kept,
// \" and \\ inside). Nullopt when a quote is left open.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

}  // namespace app
