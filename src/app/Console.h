#pragma once
// The headless console: runs the game at a fixed step, reads commands one a
// line and writes one event a line (seed, scene switches, log lines, platform
// events, answers). The protocol is public: extend it, never break it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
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
    // Links to the browser, notifications to the user's service manager; off
    // for headless runs, which never reach outside the game.
    bool systemHandOff = false;
};

class Console;

// How many words a command takes after its verb. Ignored: the words are not
// even split, so a stray quote cannot stop the command.
struct ArgShape {
    enum class Kind { Exactly, AtLeast, Ignored };
    Kind kind = Kind::Exactly;
    size_t count = 0;
    bool Fits(size_t words) const;
};

struct ConsoleCommand {
    std::string verb;
    ArgShape args;
    std::string usage;  // "frames N": shown by `help` and when the words do not fit
    std::string about;  // one line for `help`
    std::function<void(Console&, const std::vector<std::string>& args)> run;
};

class Console {
public:
    // Sets up the process for a run: fresh state, seed, sinks, data folder,
    // stored preferences and the first scene. Writes `seed N` first. The
    // game's content is registered beforehand (app::RegisterGameContent).
    Console(const ConsoleOptions& options, std::ostream& out);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // One command line. False once the run should end (`quit`, or the game quit
    // itself: from then on no frame runs, while queries still answer).
    bool Execute(const std::string& line);
    void RunFrames(int64_t count);

    // The commands: one row each, the console's own first, then those the
    // subsystems add through their registration step. Adding a verb again
    // replaces its row.
    static void AddCommand(ConsoleCommand command);
    static std::vector<ConsoleCommand> Commands();
    void RefuseUsage(const std::string& verb);  // "! usage: ..." of that verb's row

    void Answer(const std::string& value);
    void Refuse(const std::string& why);
    void Emit(const std::string& line);
    int64_t refusals() const { return refusals_; }  // commands refused with `!` so far (--strict)

private:
    void StepFrame();
    void Dispatch(const std::string& verb, const std::string& rest);
    static std::vector<ConsoleCommand> BuiltIn();
    static const std::vector<ConsoleCommand>& BuiltInRows();  // BuiltIn(), made once
    static const ConsoleCommand* Find(const std::string& verb);  // the row Commands() gives for verb
    std::string StateJson() const;

    std::ostream& out_;
    ConsoleOptions options_;
    int logSink_ = -1;
    int eventListener_ = -1;
    int sceneListener_ = -1;
    bool backKeyNext_ = false;
    bool confirmNext_ = false;
    bool quitting_ = false;
    int64_t refusals_ = 0;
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
