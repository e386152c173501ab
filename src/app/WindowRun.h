#pragma once
// The game in a window, and pictures of it drawn offscreen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Console.h"

namespace frontend {
class OffscreenContext;
}

namespace app {

struct WindowOptions {
    ConsoleOptions game;
    std::optional<int64_t> frames;  // end after this many engine steps (tests, benchmarks)
};

// Opens the window and plays until it is closed. Nullopt (and `why` says it)
// when there is no display to open it on; otherwise the exit code: 1 when
// there is a display the game cannot run on (ReportCannotRun has said why).
std::optional<int> RunWindow(const WindowOptions& options, std::string& why);

// A display the game cannot run on: one line on standard error and the same
// in a message box on the display (it waits for the player to dismiss it).
void ReportCannotRun(const std::string& why);

struct ScreenshotOptions {
    ConsoleOptions game;
    std::string file;
    std::string script;  // "" none, "-" standard input
    std::optional<int64_t> frames;
    int width = 1280, height = 720;
};

// The loaded scene as it stands, drawn into an open offscreen context: RGBA rows, top row first.
std::vector<uint8_t> PictureOfScene(const frontend::OffscreenContext& context);

// Runs like the console (its lines on standard output), then draws the last
// frame offscreen and writes it as a PNG. 0, or 1 with an error line on standard error.
int RunScreenshot(const ScreenshotOptions& options);

}  // namespace app
