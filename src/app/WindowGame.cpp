#include "app/WindowGame.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <streambuf>

#include "app/WindowActions.h"
#include "frontend/Gl.h"
#include "frontend/InputMapper.h"
#include "frontend/QualityProbe.h"
#include "frontend/Renderer.h"
#include "frontend/Window.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Time.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"
#include "platform/present/DrawView.h"
#include "platform/present/Focus.h"
#include "platform/present/ModalStack.h"
#include "platform/present/ScreenLayout.h"
#include "platform/present/SoundCaptions.h"
#include "platform/present/UiPointer.h"
#include "platform/prefs/Preferences.h"
#include "platform/settings/Settings.h"
#include "platform/storage/DataFolder.h"
#include "platform/text/Texts.h"
#include "state/PrefKeys.h"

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

}  // namespace

present::ViewCollector::Options ViewOptions(const platform::InputFrame& in) {
    present::ViewCollector::Options o;
    o.fieldOfView = static_cast<float>(Settings::Get(Settings::FieldOfView));
    o.showTouchControls = in.touchSeen;
    o.reducedMotion = Settings::Get(Settings::ReducedMotion) != 0;
    o.language = platform::Texts::Chosen();
    o.torch = Settings::Get(Settings::Torch) != 0;
    return o;
}

frontend::QualityChoices DrawQuality() {
    frontend::QualityChoices c = frontend::ChoicesFor(frontend::QualityFromSetting(Settings::Get(Settings::GraphicsQuality)));
    c.renderScale = Settings::Get(Settings::RenderScale);
    return c;
}

void ProbeQualityOnFirstStart(frontend::Renderer& renderer, int width, int height) {
    if (platform::Preferences::HasKey(Settings::Range(Settings::GraphicsQuality).key) || !renderer.ready()) return;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = name ? name : "?";
    const double ms = frontend::ProbeFrameMs(renderer, width, height);
    const frontend::Quality picked = frontend::PickQuality(ms, frontend::SoftwareRenderer(rendererName));
    Settings::Set(Settings::GraphicsQuality, static_cast<int>(picked));
    static constexpr const char* kNames[] = {"low", "medium", "high"};
    char line[200];
    std::snprintf(line, sizeof line, "graphics quality %s: a probe frame took %.1f ms at %dx%d on %s",
                  kNames[static_cast<int>(picked)], ms, width, height, rendererName.c_str());
    engine::Debug::Log(line);
}

void HearForCaptions(present::SoundCaptions& captions, const engine::AudioClip& clip, engine::Vec3 at, bool placed) {
    if (!Settings::Get(Settings::Captions)) return;
    // Heard where the player's camera is now; a placed sound with no player to hear it shows nothing.
    kit::PlayerController* player = engine::Engine::FindFirst<kit::PlayerController>();
    engine::SceneObject* camera = player ? player->Camera() : nullptr;
    if (placed && !camera) return;
    const engine::Vec3 from = camera ? camera->GetPosition() : at;
    const engine::Vec3 facing = camera ? camera->Forward() : engine::Vec3::Forward();
    captions.Heard(clip, at, from, facing, static_cast<float>(engine::Time::realTime()));
}

void ShowOptions(present::DrawView& view, present::SoundCaptions& captions, std::vector<present::DrawWidget>& extra) {
    // In play every text drawn is the HUD's: the player's text size, as far as each box holds it.
    static constexpr float kTextScale[] = {1.0f, 1.25f, 1.5f};
    const float scale = kTextScale[Settings::Get(Settings::TextSize)];
    if (view.playerInControl && scale != 1.0f)
        for (present::DrawWidget& w : view.widgets)
            if (w.kind == present::WidgetKind::Text) w.fontSize = static_cast<int>(static_cast<float>(w.fontSize) * scale);
    const std::vector<std::string>& lines = captions.Lines(static_cast<float>(engine::Time::realTime()));
    if (!Settings::Get(Settings::Captions) || lines.empty()) return;
    // Low in the middle, newest at the bottom, each on a dark band of its own.
    const float height = 34 * scale;
    float y = 600 - height * static_cast<float>(lines.size());
    extra.clear();
    for (const std::string& line : lines) {
        present::DrawWidget band;
        band.kind = present::WidgetKind::Image;
        band.rect = {240, y, 800, height};
        band.color = {0, 0, 0, 0.65f};
        extra.push_back(band);
        present::DrawWidget words;
        words.kind = present::WidgetKind::Text;
        words.rect = band.rect;
        words.color = {1, 1, 0.85f, 1};
        words.text = line;
        words.fontSize = static_cast<int>(24 * scale);
        extra.push_back(words);
        y += height;
    }
    view.widgets.insert(view.widgets.end(), extra.begin(), extra.end());
}

void StepWithInput(frontend::InputMapper* mapper, bool captured,
                   const std::function<void(platform::InputFrame&)>& driver) {
    platform::InputFrame& in = platform::Input::Edit();
    if (driver)
        driver(in);
    else if (mapper)
        mapper->Hold(in, static_cast<float>(engine::Engine::FixedStep()), captured);
    present::UiPointer::Step(in.pointer);
    present::Focus::Step(in);  // before the actions: A on a focused button is that button's press
    ApplyWindowActions(in);
    engine::Engine::Step();
    platform::Input::EndFrame();
}

// In the order they are made and the reverse they go: the console's set-up
// first (data, content, the scene), the window and its context before the renderer.
struct WindowGame::Parts {
    NullBuffer nothing;
    std::ostream quiet{&nothing};
    std::unique_ptr<Console> game;
    frontend::Window window;
    std::unique_ptr<frontend::Renderer> renderer;
#ifdef ZT_HAVE_AUDIO_OUTPUT
    frontend::AudioOutput audio{std::string(PrefKeys::Muted)};
#endif
    frontend::InputMapper mapper;
    present::ViewCollector collector;
    present::DrawView view;
    present::SoundCaptions captions;
    std::vector<present::DrawWidget> captionWidgets;
    int swapInterval = 1;  // as the window opens
    frontend::InputMapper::Place place;
    int64_t steps = 0;
    bool captured = false;
    std::function<void(platform::InputFrame&)> driver;  // set: not the player at the controls
    Uint64 frequency = 1, last = 0, frameStart = 0, frameCounts = 0, displayCounts = 0;
    double owed = 0;
};

WindowGame::WindowGame(const ConsoleOptions& game) : options_(game) {}

WindowGame::~WindowGame() {
    if (!parts_) return;
    engine::AudioWatch::Set({});
    kit::Weapon::handlingOn = false;  // whatever runs next in this process plays as the headless game
    kit::CameraRig::kickShown = 1.0f;
    parts_->window.CaptureMouse(false);
    parts_.reset();
    SDL_Quit();
}

bool WindowGame::Open(std::string& why) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        why = "DISPLAY is not set";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        why = SDL_GetError();
        SDL_Quit();
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        why = "SDL found no display";
        SDL_Quit();
        return false;
    }
    // From here on there is a display: what fails is the player's to see, not a reason to run headless.
    displayFound_ = true;
    auto parts = std::make_unique<Parts>();
    if (!parts->window.Open("Zombie Town", 1280, 720, Settings::Get(Settings::Fullscreen) != 0, why)) {
        parts.reset();
        SDL_Quit();
        return false;
    }
    parts->game = std::make_unique<Console>(options_, parts->quiet);  // data, content, first scene
    frontend::InputMapper::AddMappings(platform::DataFolder::Get());  // before the first pad's event is read
    parts->renderer = std::make_unique<frontend::Renderer>();
    {
        int dw = 0, dh = 0;
        parts->window.DrawableSize(dw, dh);
        ProbeQualityOnFirstStart(*parts->renderer, dw, dh);  // drawn into the back buffer, never shown
    }
#ifdef ZT_HAVE_AUDIO_OUTPUT
    parts->audio.Open();
#endif
    parts->frequency = SDL_GetPerformanceFrequency();
    SDL_DisplayMode mode{};
    const int refresh = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    parts->frameCounts = parts->displayCounts = parts->frequency / static_cast<Uint64>(std::clamp(refresh, 30, 240));
    parts_ = std::move(parts);
    engine::AudioWatch::Set([captions = &parts_->captions](const engine::AudioClip& clip, engine::Vec3 at, bool placed) {
        HearForCaptions(*captions, clip, at, placed);
    });
    // The first scene is built by the first step; draw it at once.
    Frame(1);
    parts_->last = parts_->frameStart = SDL_GetPerformanceCounter();
    return true;
}

void WindowGame::Frame(std::optional<int> steps) {
    Parts& p = *parts_;
    int dw = 0, dh = 0, ww = 0, wh = 0;
    p.window.DrawableSize(dw, dh);
    p.window.WindowSize(ww, wh);
    p.place.viewport = frontend::FitCanvas(dw, dh);
    // The widgets' place on this screen, for the pointer's hits this frame and the drawing. SDL 2 tells
    // of no safe area (a notch, rounded corners), so the HUD goes to the drawable's own edges.
    present::ScreenLayout::Set(present::ScreenLayout::ForDrawable(dw, dh));
    p.place.pixelsPerWindowUnit = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    p.place.windowWidth = ww;
    p.place.windowHeight = wh;
    p.place.captured = p.captured;
    SDL_Event event;
    // With a driver the player's events go to a frame of their own: only the
    // quit and fullscreen they ask for are heard.
    platform::InputFrame ignored;
    while (SDL_PollEvent(&event)) p.mapper.Handle(event, p.place, p.driver ? ignored : platform::Input::Edit());
    if (p.mapper.toggleFullscreen) {
        p.mapper.toggleFullscreen = false;
        p.window.SetFullscreen(!p.window.fullscreen());
        Settings::Set(Settings::Fullscreen, p.window.fullscreen() ? 1 : 0);
    }
    if (p.mapper.toggleTorch) {
        p.mapper.toggleTorch = false;
        Settings::Change(Settings::Torch, 1);
    }
    if (p.window.fullscreen() != (Settings::Get(Settings::Fullscreen) != 0))
        p.window.SetFullscreen(Settings::Get(Settings::Fullscreen) != 0);
    if (p.mapper.focusLost) {
        p.mapper.focusLost = false;
        if (!p.driver) PauseForFocusLoss();
    }

    // Fixed steps of real time: as many as the clock owes, none when it owes less than one.
    int due = steps.value_or(0);
    if (!steps) {
        const double tick = engine::Engine::FixedStep();
        const Uint64 now = SDL_GetPerformanceCounter();
        p.owed = std::min(p.owed + static_cast<double>(now - p.last) / static_cast<double>(p.frequency),
                          kMaxCatchUpSeconds);
        p.last = now;
        while (p.owed >= tick) {
            p.owed -= tick;
            ++due;
        }
    }
    // A player's guns behave as guns in the hand do (spread, kick, fall-off, putting away); the bot at the
    // controls plays the headless game's. Less motion asked for: the view shows less of the kick.
    kit::Weapon::handlingOn = !p.driver;
    kit::CameraRig::kickShown =
        Settings::Get(Settings::ReducedMotion) != 0 ? present::ViewCollector::kReducedMotion : 1.0f;
    // Aim assist slows the look while the crosshair shows flesh (the kit turns it red then).
    const kit::PlayerController* player = engine::Engine::FindFirst<kit::PlayerController>();
    const engine::Image* mark = player ? player->crosshair.Get() : nullptr;
    p.mapper.onTarget = mark && mark->color == engine::Color::Red();
    for (int i = 0; i < due && !p.mapper.quit; ++i) {
        StepWithInput(&p.mapper, p.captured, p.driver);
        ++p.steps;
    }

    p.collector.Collect(p.view, ViewOptions(platform::Input::Current()));
    ShowOptions(p.view, p.captions, p.captionWidgets);
    p.captured = !p.driver && p.view.playerInControl && (SDL_GetWindowFlags(p.window.handle()) & SDL_WINDOW_INPUT_FOCUS) &&
                 !Settings::Rebinding();
    // A dialog's buttons take no click in its first moments: the click was meant for what was there before.
    p.mapper.TopDialog(present::ModalStack::Top(), SDL_GetTicks());
    p.window.CaptureMouse(p.captured);
    // Outside play the pointer shows as the game's pointer calls say; in play relative mode hides it.
    if (!p.captured) SDL_ShowCursor(platform::Input::pointerVisible() ? SDL_ENABLE : SDL_DISABLE);
    p.renderer->SetQuality(DrawQuality());
    p.renderer->Draw(p.view, dw, dh);
#ifdef ZT_HAVE_AUDIO_OUTPUT
    p.audio.SetVolumes(Settings::Get(Settings::MasterVolume), Settings::Get(Settings::MusicVolume),
                       Settings::Get(Settings::EffectsVolume));
    p.audio.Cue(p.view);
    if (p.view.camera.present)
        p.audio.Frame(p.view.camera.position, p.view.camera.rotation.Forward());
    else
        p.audio.Frame({}, engine::Vec3::Forward());
#endif
    if (const int vsync = Settings::Get(Settings::Vsync); vsync != p.swapInterval) {
        p.swapInterval = vsync;
        SDL_GL_SetSwapInterval(vsync);
    }
    p.window.Swap();
    if (!steps) {
        // The player's frame-rate cap, else the display's rate.
        if (const int cap = Settings::Get(Settings::FrameRateCap); cap > 0)
            p.frameCounts = p.frequency / static_cast<Uint64>(cap);
        else
            p.frameCounts = p.displayCounts;
        // Where vsync does not wait (a virtual display), wait here: no frame faster than the display shows.
        const Uint64 spent = SDL_GetPerformanceCounter() - p.frameStart;
        if (spent + p.frequency / 1000 < p.frameCounts)
            SDL_Delay(static_cast<Uint32>((p.frameCounts - spent) * 1000 / p.frequency));
        p.frameStart = SDL_GetPerformanceCounter();
    }
}

void WindowGame::SetDriver(std::function<void(platform::InputFrame&)> beforeStep) {
    if (parts_) parts_->driver = std::move(beforeStep);
}

bool WindowGame::quit() const { return parts_ && parts_->mapper.quit; }
int64_t WindowGame::steps() const { return parts_ ? parts_->steps : 0; }
bool WindowGame::mouseCaptured() const { return parts_ && parts_->captured; }

void WindowGame::CanvasToWindow(float canvasX, float canvasY, int& windowX, int& windowY) const {
    const frontend::InputMapper::Place& place = parts_->place;
    const float px = static_cast<float>(place.viewport.x) + canvasX * place.viewport.scale;
    const float py = static_cast<float>(place.viewport.y) + canvasY * place.viewport.scale;
    windowX = static_cast<int>(px / place.pixelsPerWindowUnit);
    windowY = static_cast<int>(py / place.pixelsPerWindowUnit);
}

}  // namespace app
