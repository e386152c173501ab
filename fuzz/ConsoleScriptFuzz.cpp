// Bytes as a console script run against a loaded GamePlay scene for a few
// frames: every line is answered or refused, and the game keeps running.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzFolder.h"
#include "app/Console.h"
#include "app/GameSetup.h"

namespace {

// A fuzzed script may ask for any number of frames; a few keep each input quick.
constexpr int64_t kFramesPerLine = 3;

bool Registered() {
    app::RegisterGameContent();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = Registered();
    (void)registered;
    const std::filesystem::path& folder = fuzzsupport::FreshFolder();

    std::ostringstream out;
    app::ConsoleOptions options;
    options.dataDir = folder.string();
    options.scene = "GamePlay";
    options.seed = 7;
    app::Console console(options, out);

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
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
    return 0;
}
