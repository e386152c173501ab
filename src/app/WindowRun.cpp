#include "app/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <ostream>
#include <streambuf>

#include "app/WindowActions.h"
#include "frontend/InputMapper.h"
#include "frontend/Offscreen.h"
#include "frontend/Renderer.h"
#include "frontend/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/input/Input.h"
#include "platform/present/DrawView.h"
#include "platform/present/UiPointer.h"
#include "platform/settings/Settings.h"

#if __has_include("frontend/audio/AudioOutput.h")
#include "frontend/audio/AudioOutput.h"
#define ZT_HAVE_AUDIO_OUTPUT 1
#endif

namespace app {
namespace {

using platform::Settings;

// Console lines of a windowed game go nowhere: the window is the output.
class NullBuffer : public std::streambuf {
    int overflow(int c) override { return c; }
};

constexpr double kMaxCatchUpSeconds = 0.25;  // after a stall, real time beyond this is let go

present::ViewCollector::Options ViewOptions(const platform::InputFrame& in) {
    present::ViewCollector::Options o;
    o.fieldOfView = static_cast<float>(Settings::Get(Settings::FieldOfView));
    o.showTouchControls = in.touchSeen;
    return o;
}

// One engine step with the input gathered so far; this step's edges are then used up.
void StepWithInput(frontend::InputMapper* mapper, bool captured) {
    platform::InputFrame& in = platform::Input::Edit();
    if (mapper) mapper->Hold(in, static_cast<float>(engine::Engine::FixedStep()), captured);
    present::UiPointer::Step(in.pointer);
    ApplyWindowActions(in);
    engine::Engine::Step();
    platform::Input::EndFrame();
}

}  // namespace

std::optional<int> RunWindow(const WindowOptions& options, std::string& why) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        why = "DISPLAY is not set";
        return std::nullopt;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        why = SDL_GetError();
        SDL_Quit();
        return std::nullopt;
    }
    // SDL falls back to drivers that show nothing; a window there is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        why = "SDL found no display";
        SDL_Quit();
        return std::nullopt;
    }
    NullBuffer nothing;
    std::ostream quiet(&nothing);
    int exitCode = 0;
    {
        Console game(options.game, quiet);  // the same set-up as a console run: data, content, first scene
        frontend::Window window;
        std::string error;
        if (!window.Open("Zombie Town", 1280, 720, Settings::Get(Settings::Fullscreen) != 0, error)) {
            why = error;
            SDL_Quit();
            return std::nullopt;
        }
        frontend::Renderer renderer;
#ifdef ZT_HAVE_AUDIO_OUTPUT
        frontend::AudioOutput audio;
        audio.Open();
#endif
        frontend::InputMapper mapper;
        present::ViewCollector collector;
        present::DrawView view;

        // The first scene is built by the first step; draw it at once.
        StepWithInput(&mapper, false);
        int64_t steps = 1;
        const double tick = engine::Engine::FixedStep();
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        double owed = 0;
        bool captured = false;
        SDL_DisplayMode mode{};
        const int refresh = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        const Uint64 frameCounts = frequency / static_cast<Uint64>(std::clamp(refresh, 30, 240));
        Uint64 frameStart = SDL_GetPerformanceCounter();
        while (!mapper.quit && !(options.frames && steps >= *options.frames)) {
            frontend::InputMapper::Place place;
            int dw = 0, dh = 0, ww = 0, wh = 0;
            window.DrawableSize(dw, dh);
            window.WindowSize(ww, wh);
            place.viewport = frontend::FitCanvas(dw, dh);
            place.pixelsPerWindowUnit = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
            place.windowWidth = ww;
            place.windowHeight = wh;
            place.captured = captured;
            SDL_Event event;
            while (SDL_PollEvent(&event)) mapper.Handle(event, place, platform::Input::Edit());
            if (mapper.toggleFullscreen) {
                mapper.toggleFullscreen = false;
                window.SetFullscreen(!window.fullscreen());
                Settings::Set(Settings::Fullscreen, window.fullscreen() ? 1 : 0);
            }
            if (window.fullscreen() != (Settings::Get(Settings::Fullscreen) != 0))
                window.SetFullscreen(Settings::Get(Settings::Fullscreen) != 0);
            if (mapper.focusLost) {
                mapper.focusLost = false;
                PauseForFocusLoss();
            }

            // Fixed steps of real time: as many as the clock owes, none when it owes less than one.
            const Uint64 now = SDL_GetPerformanceCounter();
            owed = std::min(owed + static_cast<double>(now - last) / static_cast<double>(frequency), kMaxCatchUpSeconds);
            last = now;
            while (owed >= tick && !(options.frames && steps >= *options.frames)) {
                owed -= tick;
                StepWithInput(&mapper, captured);
                ++steps;
            }

            collector.Collect(view, ViewOptions(platform::Input::Current()));
            captured = view.playerInControl && (SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_INPUT_FOCUS) &&
                       !Settings::Rebinding();
            window.CaptureMouse(captured);
            renderer.Draw(view, dw, dh);
#ifdef ZT_HAVE_AUDIO_OUTPUT
            audio.SetVolumes(Settings::Get(Settings::MasterVolume), Settings::Get(Settings::MusicVolume),
                             Settings::Get(Settings::EffectsVolume));
            if (view.camera.present)
                audio.Frame(view.camera.position, view.camera.rotation.Forward());
            else
                audio.Frame({}, engine::Vec3::Forward());
#endif
            window.Swap();
            // Where vsync does not wait (a virtual display), wait here: no frame faster than the display shows.
            const Uint64 spent = SDL_GetPerformanceCounter() - frameStart;
            if (spent + frequency / 1000 < frameCounts)
                SDL_Delay(static_cast<Uint32>((frameCounts - spent) * 1000 / frequency));
            frameStart = SDL_GetPerformanceCounter();
        }
        window.CaptureMouse(false);
    }
    SDL_Quit();
    return exitCode;
}

int RunScreenshot(const ScreenshotOptions& options) {
    std::ifstream file;
    if (!options.script.empty() && options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "error: cannot read script " << options.script << "\n";
            return 2;
        }
    }
    frontend::OffscreenContext context;
    std::string error;
    if (!context.Open(options.width, options.height, error)) {
        std::cerr << "error: cannot draw offscreen: " << error << "\n";
        return 1;
    }
    int code = 0;
    {
        Console console(options.game, std::cout);
        // The first scene is built by the first step; with nothing asked, show its first frames.
        const int64_t frames = options.frames ? *options.frames : (options.script.empty() ? 2 : 0);
        for (int64_t i = 0; i < frames; ++i) StepWithInput(nullptr, false);
        if (!options.script.empty()) {
            std::istream& in = options.script == "-" ? static_cast<std::istream&>(std::cin) : file;
            std::string line;
            while (std::getline(in, line))
                if (!console.Execute(line)) break;
        }
        frontend::Renderer renderer;
        present::ViewCollector collector;
        present::DrawView view;
        collector.Collect(view, ViewOptions(platform::Input::Current()));
        renderer.Draw(view, context.width(), context.height());
        glFinish();
        if (!frontend::SavePng(options.file, context.width(), context.height(), context.ReadPixels(), error)) {
            std::cerr << "error: cannot write " << options.file << ": " << error << "\n";
            code = 1;
        }
    }
    return code;
}

}  // namespace app
