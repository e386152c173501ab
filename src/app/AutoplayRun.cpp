/*
 * Plays the game with a bot in place of a person, either through a console or in a window. Both
 * ways build the same game options, let the bot write the input before a frame runs, and stop when
 * the bot is finished, the game asks to quit or the step limit is reached. Finish then prints the
 * table and turns the bot's board into the result.
 */
#include "app/AutoplayRun.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/Console.h"
#include "app/WindowGame.h"
#include "app/WindowRun.h"
#include "autoplay/Bot.h"
#include "platform/device/Device.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace autoplay {

namespace {
// Game time a run may take at most, per level asked for: far beyond what a
// level with its retries needs, so a bot that is stuck still ends.
constexpr double kSecondsPerLevel = 3600;

// Shared by both ways of running, so that the same RunOptions set up the same game; other console
// options keep their defaults.
app::ConsoleOptions GameOptions(const RunOptions& options) {
    app::ConsoleOptions console;
    console.dataDir = options.dataDir;
    console.seed = options.seed;
    console.dt = options.dt;
    console.android = options.android;
    return console;
}

// The bot's table and verdict after a run, and the run's result.
RunResult Finish(const Bot& bot, const std::function<void(const std::string&)>& emit, int64_t frames) {
    // The input is shared by the whole process, so keys the bot still held are released here.
    platform::Input::Edit() = platform::InputFrame{};
    if (!bot.finished()) emit("autoplay end: out of time");
    for (const std::string& line : bot.board().Table()) emit(line);
    const bool won = bot.allWon();
    emit(std::string("autoplay ") + (won ? "every level asked for was won" : "not every level was won"));
    RunResult result;
    result.frames = frames;
    result.exitCode = won ? 0 : 1;
    result.levelsWon = bot.board().Won();
    result.gameSeconds = engine::Time::time();
    return result;
}

}  // namespace

std::optional<RunResult> RunAutoplayInWindow(const RunOptions& options, std::ostream& out, std::string& why) {
    app::WindowGame window(GameOptions(options));
    if (!window.Open(why)) {
        if (!window.displayFound()) return std::nullopt;
        app::ReportCannotRun(why);
        RunResult failed;
        failed.exitCode = 1;
        return failed;
    }
    const auto emit = [&out](const std::string& line) { out << line << '\n' << std::flush; };
    emit("autoplay levels " + std::to_string(options.levels));
    Bot::Options botOptions;
    botOptions.levels = options.levels;
    Bot bot(botOptions, options.seed, emit);
    const auto step = static_cast<float>(options.dt);
    // The bot is captured by reference and must outlive the driver.
    window.SetDriver([&bot, step](platform::InputFrame& in) { bot.BeforeFrame(in, step); });
    // One level at a dt of 1/60 gives 3600 x 1 x 60 = 216000 steps; two levels give 432000.
    const auto frames = static_cast<int64_t>(kSecondsPerLevel * options.levels / options.dt);
    // The limit is compared with the steps made, not with the calls to Frame().
    while (window.steps() < frames && !bot.finished() && !window.quit() && !platform::Device::QuitRequested())
        window.Frame();
    if (window.quit() && !bot.finished()) emit("autoplay end: the window was closed");
    // bot is destroyed before window, being declared after it, so the driver that refers to it is
    // taken off first.
    window.SetDriver(nullptr);
    return Finish(bot, emit, window.steps());
}

RunResult RunAutoplay(const RunOptions& options, std::ostream& out) {
    app::Console game(GameOptions(options), out);
    game.Emit("autoplay levels " + std::to_string(options.levels));

    Bot::Options botOptions;
    botOptions.levels = options.levels;
    Bot bot(botOptions, options.seed, [&game](const std::string& line) { game.Emit(line); });
    const auto frames = static_cast<int64_t>(kSecondsPerLevel * options.levels / options.dt);
    const auto step = static_cast<float>(options.dt);
    int64_t stepped = 0;
    for (; stepped < frames && !bot.finished() && !platform::Device::QuitRequested(); ++stepped) {
        // The bot edits the input in place before the step that reads it; the other order would
        // delay its moves by a frame.
        bot.BeforeFrame(platform::Input::Edit(), step);
        game.RunFrames(1);
    }
    return Finish(bot, [&game](const std::string& line) { game.Emit(line); }, stepped);
}

}  // namespace autoplay
