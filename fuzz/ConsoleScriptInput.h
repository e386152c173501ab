#pragma once
// One input of the console fuzz target: bytes as a console script run against
// a loaded GamePlay scene, a frame after every line. Shared with the test
// that proves one input's run leaves nothing behind for the next.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Console.h"
#include "platform/engine/ProcessState.h"

namespace fuzzsupport {

// A fuzzed script may ask for any number of frames; a few keep each input quick.
inline constexpr int64_t kFramesPerLine = 3;

// The console is made afresh for every input, as a run of the game makes it:
// its set-up resets the whole process state (objects, physics, time, seed,
// sinks, statics) before the scene is built, so no input sees another's game.
inline void RunConsoleLines(std::string_view script, const std::filesystem::path& folder, std::ostream& out) {
    app::ConsoleOptions options;
    options.dataDir = folder.string();
    options.scene = "GamePlay";
    options.seed = 7;
    app::Console console(options, out);

    std::istringstream in{std::string(script)};
    std::string line;
    for (app::LineRead read; (read = app::ReadLine(in, line)) != app::LineRead::End;) {
        if (read == app::LineRead::TooLong) continue;
        // Waiting verbs are cut short: the fuzzer wants lines, not long runs.
        // The console skips leading blanks and carriage returns, so this does too.
        const size_t verb = std::min(line.size(), line.find_first_not_of(" \t\r"));
        if (line.compare(verb, 6, "frames") == 0 || line.compare(verb, 4, "wait") == 0) {
            console.RunFrames(kFramesPerLine);
            continue;
        }
        if (!console.Execute(line)) break;
        console.RunFrames(1);
    }
    console.Execute("state");
}

// The input's game is taken down again when it ends, as the end of a process
// would: what one input made is freed by that input. libFuzzer runs an input
// a second time whenever it made more blocks than it freed (to look for a
// leak), and with each input's objects freed only by the next one's set-up,
// every input that built more than the one before it ran twice.
inline void RunConsoleScript(std::string_view script, const std::filesystem::path& folder, std::ostream& out) {
    RunConsoleLines(script, folder, out);
    engine::ProcessState::ResetAll();
}

}  // namespace fuzzsupport
