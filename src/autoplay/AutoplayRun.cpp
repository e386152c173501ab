/*
 * Lets the bot play the console's game one frame at a time until it finishes, the device asks to
 * quit or the frame budget runs out. Each turn the bot writes the input, then the console steps
 * once with it. Both write to the same stream, so their lines stay in order.
 */
#include "autoplay/AutoplayRun.h"

#include <ostream>

#include "app/Console.h"
#include "autoplay/Bot.h"
#include "platform/device/Device.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace autoplay {

namespace {
// Game time a run may take at most, per level asked for: far beyond what a
// level with its retries needs, so a bot that is stuck still ends.
constexpr double kSecondsPerLevel = 3600;
}  // namespace

RunResult RunAutoplay(const RunOptions& options, std::ostream& out) {
    app::ConsoleOptions console;
    console.dataDir = options.dataDir;
    console.seed = options.seed;
    console.dt = options.dt;
    console.android = options.android;
    app::Console game(console, out);
    game.Emit("autoplay levels " + std::to_string(options.levels));

    Bot::Options botOptions;
    botOptions.levels = options.levels;
    Bot bot(botOptions, options.seed, [&game](const std::string& line) { game.Emit(line); });
    // Game time turned into steps: 1 level at a dt of 1/60 gives about 216,000 frames, and 2
    // levels twice that. dt must be above zero.
    const auto frames = static_cast<int64_t>(kSecondsPerLevel * options.levels / options.dt);
    const auto step = static_cast<float>(options.dt);
    RunResult result;
    for (; result.frames < frames && !bot.finished() && !platform::Device::QuitRequested(); ++result.frames) {
        bot.BeforeFrame(platform::Input::Edit(), step);
        game.RunFrames(1);
    }
    // Clears what the bot last held down, such as fire or movement, so it doesn't outlast the run.
    platform::Input::Edit() = platform::InputFrame{};
    if (!bot.finished()) game.Emit("autoplay end: out of time");
    for (const std::string& line : bot.board().Table()) game.Emit(line);
    const bool won = bot.allWon();
    game.Emit(std::string("autoplay ") + (won ? "every level asked for was won" : "not every level was won"));
    result.exitCode = won ? 0 : 1;
    result.levelsWon = bot.board().Won();
    result.gameSeconds = engine::Time::time();
    return result;
}

}  // namespace autoplay
