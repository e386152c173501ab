#pragma once
// `zombietown --autoplay`: the console's game with the bot at the controls.
// The console's lines (scene switches, log lines, platform events) are the
// transcript, with the bot's own lines ("autoplay ...") among them and its
// table at the end. Without a data folder of its own the run plays in a fresh
// scratch folder, so the player's progress is never touched and every run
// with the same seed starts alike.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace autoplay {

struct RunOptions {
    uint32_t seed = 1;
    int levels = 1;
    double dt = 1.0 / 60.0;
    std::optional<std::string> dataDir;
    bool android = false;
};

struct RunResult {
    int exitCode = 1;          // 0 when every level asked for was won
    int levelsWon = 0;
    int64_t frames = 0;        // stepped; frames x dt is the time a person would have spent
    double gameSeconds = 0;    // game time at the end (stopped while a result screen holds the game)
};

// Runs to the end.
RunResult RunAutoplay(const RunOptions& options, std::ostream& out);

// The same in the window, in real time, for a person to watch; nothing when
// there is no display (`why` says so), exit code 1 when there is one the game
// cannot run on (app::ReportCannotRun has said why), and the run ends early if the window is
// closed. The bot's own lines and its table go to `out`; the game's console
// lines are not printed, the window being the game's output.
std::optional<RunResult> RunAutoplayInWindow(const RunOptions& options, std::ostream& out, std::string& why);

}  // namespace autoplay
