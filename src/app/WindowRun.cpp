/*
 * Plays the game in a window until it quits or reaches its step limit, or runs it through a
 * console and saves the resulting scene as a PNG. The screenshot path opens the script, then the
 * offscreen context, then steps the game, and PictureOfScene draws the state those steps left.
 * Both paths end in an exit code, but a missing display gives nullopt so that the caller can
 * choose another way to run.
 */
#include "app/WindowRun.h"

#include <fstream>
#include <iostream>

#include "app/WindowGame.h"
#include "frontend/Offscreen.h"
#include "frontend/Renderer.h"
#include "frontend/Window.h"
#include "platform/input/Input.h"
#include "platform/present/DrawView.h"

namespace app {

std::optional<int> RunWindow(const WindowOptions& options, std::string& why) {
    WindowGame game(options.game);
    if (!game.Open(why)) {
        // A missing display is not reported here: why goes back to the caller. Only a display that
        // was found but failed gets the message and code 1.
        if (!game.displayFound()) return std::nullopt;
        ReportCannotRun(why);
        return 1;
    }
    while (!game.quit() && !(options.frames && game.steps() >= *options.frames)) game.Frame();
    return 0;
}

void ReportCannotRun(const std::string& why) {
    std::cerr << "zombietown: cannot start: " << why << "\n";
    frontend::ShowErrorBox("Zombie Town cannot start", why);
}

std::vector<uint8_t> PictureOfScene(const frontend::OffscreenContext& context) {
    frontend::Renderer renderer;
    present::ViewCollector collector;
    present::DrawView view;
    // Placed for the picture's own shape, then back as it was: taking a picture changes nothing.
    const present::ScreenLayout was = present::ScreenLayout::Current();
    present::ScreenLayout::Set(present::ScreenLayout::ForDrawable(context.width(), context.height()));
    collector.Collect(view, ViewOptions(platform::Input::Current()));
    present::ScreenLayout::Set(was);
    renderer.Draw(view, context.width(), context.height());
    glFinish();
    return context.ReadPixels();
}

int RunScreenshot(const ScreenshotOptions& options) {
    std::ifstream file;
    // Opened before the console exists, so an unreadable script ends with 2 before a single step.
    if (!options.script.empty() && options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "error: cannot read script " << options.script << "\n";
            return 2;
        }
    }
    std::string error;
    frontend::OffscreenContext context;
    if (!context.Open(options.width, options.height, error)) {
        std::cerr << "error: cannot draw offscreen: " << error << "\n";
        return 1;
    }
    int code = 0;
    {
        Console console(options.game, std::cout);
        // The first scene is built by the first step; with nothing asked, show its first frames.
        const int64_t frames = options.frames ? *options.frames : (options.script.empty() ? 2 : 0);
        // With a script and no frame count this loop runs 0 times; with both, these steps come
        // before the script's first line.
        for (int64_t i = 0; i < frames; ++i) StepWithInput(nullptr, false);
        if (!options.script.empty()) {
            std::istream& in = options.script == "-" ? static_cast<std::istream&>(std::cin) : file;
            std::string line;
            while (std::getline(in, line))
                if (!console.Execute(line)) break;
        }
        // Taken inside the block, while the console still exists.
        if (!frontend::SavePng(options.file, context.width(), context.height(), PictureOfScene(context), error)) {
            std::cerr << "error: cannot write " << options.file << ": " << error << "\n";
            code = 1;
        }
    }
    return code;
}

}  // namespace app
