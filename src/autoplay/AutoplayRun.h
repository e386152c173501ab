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

}  // namespace autoplay
