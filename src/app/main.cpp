// zombietown: the game. A window where there is a display, else (or with
// --headless) the console (see README: "The console"); --screenshot draws a
// console run's last frame into a PNG.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/Console.h"
#include "app/AutoplayRun.h"
#include "autoplay/Transcript.h"
#include "platform/engine/Engine.h"
#include "app/GameSetup.h"
#include "app/WindowRun.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/LogFile.h"
#include "platform/storage/ScratchFolder.h"

namespace {

// 0, or 4 with --strict when any command was refused with `!`.
int RunScript(app::Console& console, std::istream& in, bool strict) {
    std::string line;
    for (app::LineRead read; (read = app::ReadLine(in, line)) != app::LineRead::End;) {
        if (read == app::LineRead::TooLong) {
            console.Refuse("line longer than 1 MiB; skipped");
            continue;
        }
        if (!console.Execute(line)) break;
    }
    return strict && console.refusals() > 0 ? 4 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"zombietown: a first-person zombie-survival shooter"};
    cli.set_version_flag("--version", "zombietown " ZT_VERSION);
    bool headless = false;
    std::string dataDir, scene = "SplashScreen", platformName = "desktop", script;
    std::optional<uint32_t> seed;
    double dt = 1.0 / 60.0;
    std::optional<int64_t> frames;
    std::string screenshot, size = "1280x720";
    bool autoplay = false, window = false;
    int levels = 1;
    cli.add_flag("--headless", headless, "run without a window, speaking the console protocol");
    cli.add_option("--data-dir", dataDir, "folder of the player's data");
    cli.add_option("--scene", scene, "first scene");
    cli.add_option("--seed", seed, "seed of the shared random generator (default: from the clock)");
    cli.add_option("--dt", dt, "fixed step in seconds")->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--platform", platformName, "platform the game reports")->check(CLI::IsMember({"desktop", "android"}));
    cli.add_option("--script", script, "commands from FILE, - for standard input");
    bool strict = false;
    cli.add_flag("--strict", strict, "exit with status 4 after a script in which any command was refused");
    cli.add_option("--frames", frames, "with no script: run N frames, then end")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", screenshot, "run like the console, then draw the last frame into the PNG FILE");
    cli.add_option("--size", size, "picture size WxH for --screenshot (default 1280x720)");
    bool verbose = false;
    cli.add_flag("--verbose", verbose, "also print the log lines on standard error");
    cli.add_flag("--autoplay", autoplay, "let the built-in bot play from the first screen");
    auto* levelsOption = cli.add_option("--levels", levels, "with --autoplay: levels to win (default 1)")
                             ->check(CLI::Range(1, 1000));
    cli.add_flag("--window", window, "with --autoplay: play in the window, to watch");
    std::string checkDir;
    auto* checkOption = cli.add_option("--check-data", checkDir, "check the game's data files (or DIR's) and end")
                            ->expected(0, 1);
    try {
        cli.parse(argc, argv);
        if (!autoplay && (levelsOption->count() > 0 || window))
            throw CLI::ValidationError("--levels and --window", "need --autoplay");
        if (autoplay && (!script.empty() || frames || !screenshot.empty()))
            throw CLI::ValidationError("--autoplay", "takes no --script, --frames or --screenshot");
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "usage: zombietown [--headless] [--data-dir DIR] [--scene NAME] [--seed N] [--dt SECONDS] "
                     "[--platform desktop|android] [--script FILE|-] [--strict] [--frames N] [--screenshot FILE [--size WxH]] "
                     "[--verbose] [--autoplay [--levels N] [--window]] [--check-data [DIR]]\n"
                  << "error: " << e.what() << "\n";
        return 2;
    }

    if (checkOption->count() > 0) return app::CheckGameData(checkDir, std::cout, std::cerr);
    // A damaged or missing data file: its lines, and no game.
    if (!app::LoadGameContentData(std::cerr)) return 1;

    app::ConsoleOptions options;
    if (!dataDir.empty()) options.dataDir = dataDir;
    options.scene = scene;
    options.dt = dt;
    options.android = platformName == "android";
    options.systemHandOff = !headless;
    options.seed = seed ? *seed
                        : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    app::RegisterGameContent();
    if (!engine::Engine::HasScene(scene)) {
        std::cerr << "error: unknown scene " << scene << "\n";
        return 2;
    }
    // The bot plays in a folder of its own unless told otherwise: the player's progress stays as it was.
    std::optional<platform::ScratchFolder> scratch;
    if (autoplay && !options.dataDir) {
        scratch.emplace("zombietown-autoplay-");
        if (!scratch->ok()) {
            std::cerr << "error: cannot make a scratch data folder for the autoplay run\n";
            return 2;
        }
        options.dataDir = scratch->path().string();
    }
    // Held until the process ends; a second game on the same folder would undo this one's progress.
    // A folder that cannot be made stores nothing (its error line said so), so
    // there is nothing to guard; a folder that is there but cannot be locked is
    // refused like one in use, as a game on it could undo another's progress.
    platform::DataFolder::SetOverride(options.dataDir.value_or(""));
    std::optional<platform::DataFolderLock> lock;
    if (platform::DataFolder::Usable()) lock.emplace(platform::DataFolder::Get());
    if (lock && lock->state() == platform::DataFolderLock::State::InUse) {
        std::cerr << "error: the data folder " << platform::DataFolder::Get().string() << " is in use: "
                  << lock->reason() << "; close that game or pass --data-dir with another folder\n";
        return 3;
    }
    if (lock && lock->state() == platform::DataFolderLock::State::Unavailable) {
        std::cerr << "error: the data folder " << platform::DataFolder::Get().string() << " cannot be locked: "
                  << lock->reason() << "; pass --data-dir with another folder\n";
        return 3;
    }
    if (autoplay) {
        if (verbose) platform::LogFile::EchoToStandardError();
        autoplay::Transcript transcript(std::cout, scratch ? scratch->path().string() : std::string(),
                                        "<autoplay-data>");
        std::ostream out(&transcript);
        autoplay::RunOptions run;
        run.seed = options.seed;
        run.levels = levels;
        run.dt = options.dt;
        run.dataDir = options.dataDir;
        run.android = options.android;
        if (window) {
            std::string why;
            if (auto watched = autoplay::RunAutoplayInWindow(run, out, why)) return watched->exitCode;
            std::cerr << "zombietown: no display (" << why << "); the autoplay bot plays headless.\n";
        }
        return autoplay::RunAutoplay(run, out).exitCode;
    }
    if (!screenshot.empty()) {
        app::ScreenshotOptions shot;
        shot.game = options;
        shot.file = screenshot;
        shot.script = script;
        shot.frames = frames;
        int w = 0, h = 0;
        char x = 0, rest = 0;
        if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 16 || h < 16 ||
            w > 8192 || h > 8192) {
            std::cerr << "error: --size needs WxH, each from 16 to 8192, e.g. 1280x720\n";
            return 2;
        }
        shot.width = w;
        shot.height = h;
        return app::RunScreenshot(shot);
    }
    if (verbose) platform::LogFile::EchoToStandardError();
    // Opened once the folder is ours, so a second game never moves this one's log aside.
    std::optional<platform::LogFile> logFile;  // the windowed game keeps its log lines in the data folder
    if (!headless) {
        logFile.emplace(platform::DataFolder::Join("zombietown.log"));
        logFile->Attach();
        // Without --verbose that warning reaches no one yet; a folder that
        // could not be made has said so already.
        if (!logFile->IsOpen() && !verbose && platform::DataFolder::Usable())
            std::cerr << "zombietown: no log file: " << logFile->Path() << ": " << logFile->Reason() << "\n";
        app::WindowOptions window;
        window.game = options;
        window.frames = frames;
        std::string why;
        if (auto code = app::RunWindow(window, why)) return *code;
        std::cerr << "zombietown: no display (" << why << "); running headless.\n";
        // Without a display and without console options, show ten seconds of the game.
        if (script.empty() && !frames) frames = 600;
    }

    std::ifstream file;
    if (!script.empty() && script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "error: cannot read script " << script << "\n";
            return 2;
        }
    }
    app::Console console(options, std::cout);
    if (frames) console.RunFrames(*frames);
    if (script.empty()) return frames ? 0 : RunScript(console, std::cin, strict);
    return RunScript(console, script == "-" ? static_cast<std::istream&>(std::cin) : file, strict);
}
