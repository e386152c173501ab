// What one drawn frame costs at 1280 x 720: the view read from the scene, the
// world and the canvas drawn, and the picture finished (glFinish stands in for
// the swap, so the figure holds on a machine without a display). Scenes: the
// main menu and the splash, level 20 with its wave walking up, and the same
// level with 64 zombies in view. Also the start-up to the splash's first
// drawn frame: the game's set-up, the OpenGL context, the renderer (shaders,
// meshes) and the first frame. And a zombie's own work on the processor:
// posing its skeleton for a frame (clips sampled and blended, legs solved,
// the bone palette made) and making a kind's body mesh; and a text's first
// drawing in the game's face, before the text cache keeps it.
//
// For the software-renderer figures:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/frame_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/GameSetup.h"
#include "app/WindowGame.h"
#include "content/Zombies.h"
#include "frontend/Animation.h"
#include "frontend/Offscreen.h"
#include "frontend/Renderer.h"
#include "frontend/Typeface.h"
#include "frontend/ZombieBody.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/kit/AI.h"
#include "platform/kit/PlayerController.h"
#include "platform/present/DrawView.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

std::string FreshDataFolder() {
    static int runs = 0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zt-frame-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A game in a scene, drawn offscreen.
struct DrawnGame {
    std::ostringstream out;
    std::string folder = FreshDataFolder();
    frontend::OffscreenContext context;
    std::unique_ptr<app::Console> console;
    std::unique_ptr<frontend::Renderer> renderer;
    present::ViewCollector collector;
    present::DrawView view;

    bool Open(benchmark::State& state, const std::string& scene) {
        std::string why;
        if (!context.Open(kWidth, kHeight, why)) {
            state.SkipWithError(("no offscreen OpenGL context: " + why).c_str());
            return false;
        }
        app::RegisterGameContent();
        app::ConsoleOptions options;
        options.dataDir = folder;
        options.scene = scene;
        options.seed = 5;
        console = std::make_unique<app::Console>(options, out);
        renderer = std::make_unique<frontend::Renderer>();
        return true;
    }
    ~DrawnGame() {
        renderer.reset();
        console.reset();
        std::filesystem::remove_all(folder);
    }
    void Draw() {
        collector.Collect(view, app::ViewOptions(platform::Input::Current()));
        renderer->Draw(view, kWidth, kHeight);
        glFinish();
    }
};

int LivingZombies() {
    int n = 0;
    for (engine::SceneObject* o : engine::Engine::Objects())
        if (o->activeInTree() && o->GetComponent<kit::AI>()) ++n;
    return n;
}

// Processor time of every thread of the process (the renderer's own threads too), in milliseconds:
// on a busy machine it says more about the work than the wall-clock time does.
double ProcessCpuMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

void DrawLoop(benchmark::State& state, DrawnGame& game) {
    game.Draw();  // the first frame makes the texts' textures
    const double before = ProcessCpuMs();
    for (auto _ : state) game.Draw();
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - before) / static_cast<double>(state.iterations());
    state.counters["shapes"] = static_cast<double>(game.view.shapes.size());
    state.counters["widgets"] = static_cast<double>(game.view.widgets.size());
}

void BM_FrameMenu(benchmark::State& state, const char* scene) {
    DrawnGame game;
    if (!game.Open(state, scene)) return;
    game.console->Execute("frames 2");
    DrawLoop(state, game);
}
BENCHMARK_CAPTURE(BM_FrameMenu, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameMenu, Splash, "SplashScreen")->Unit(benchmark::kMillisecond);

// Level 20 a few seconds in, its wave on the way; with `total` set, more walkers
// stand in rows in front of the player until that many zombies are in the scene.
void BM_FrameLevel20(benchmark::State& state) {
    DrawnGame game;
    if (!game.Open(state, "GamePlay")) return;
    game.console->Execute("set GameManager.CurrentLevel 20");
    game.console->Execute("load GamePlay");
    game.console->Execute("wait 3");
    const int total = static_cast<int>(state.range(0));
    if (auto* player = engine::Engine::FindFirst<kit::PlayerController>(); player && total > 0) {
        engine::SceneObject* body = player->sceneObject();
        const engine::Vec3 at = body->GetPosition(), ahead = body->Forward(), side = body->GetRotation().Rotate(engine::Vec3::Right());
        const engine::Template walker = content::ZombieTemplate(content::ZombieKindNamed("Walker"));
        for (int i = LivingZombies(); i < total; ++i) {
            const float row = 4.0f + 1.5f * static_cast<float>(i / 8), column = 1.2f * static_cast<float>(i % 8) - 4.2f;
            engine::Engine::Clone(walker, at + ahead * row + side * column, body->GetRotation());
        }
        game.console->Execute("frames 2");
    }
    state.counters["zombies"] = LivingZombies();
    DrawLoop(state, game);
}
BENCHMARK(BM_FrameLevel20)->Arg(0)->Arg(64)->ArgName("zombies")->Unit(benchmark::kMillisecond);

// The Food Court at night a few seconds in: its eight nearest lamps lit, the torch on or off.
void BM_FrameNight(benchmark::State& state) {
    DrawnGame game;
    if (!game.Open(state, "GamePlay")) return;
    game.console->Execute("setpref SettingsTorch " + std::to_string(state.range(0)));
    game.console->Execute("set GameManager.CurrentLevel 16");
    game.console->Execute("load GamePlay");
    game.console->Execute("wait 3");
    state.counters["zombies"] = LivingZombies();
    DrawLoop(state, game);
    state.counters["lamps"] = static_cast<double>(game.view.lamps.size());
}
BENCHMARK(BM_FrameNight)->Arg(1)->Arg(0)->ArgName("torch")->Unit(benchmark::kMillisecond);

// One walking zombie's pose and palette, mid-stride, hit a moment ago.
void BM_PoseZombie(benchmark::State& state) {
    present::DrawZombie z;
    z.kind = "Walker";
    z.identity = 1234;
    z.torso.size = {0.55f, 0.6f, 0.32f};
    z.legs.size = {0.45f, 0.9f, 0.3f};
    z.head.size = {0.28f, 0.32f, 0.28f};
    z.speed = z.walkSpeed = 1.6f;
    z.sinceHit = 0.1f;
    z.hitPart = present::ZombieBodyPart::Torso;
    float palette[frontend::kBoneCount * 8];
    for (auto _ : state) {
        z.walked += 0.027f;
        z.time += 1.0f / 60;
        const frontend::PosedZombie posed = frontend::PoseZombie(z);
        frontend::Palette(posed.pose, posed.rest, palette);
        benchmark::DoNotOptimize(palette);
    }
}
BENCHMARK(BM_PoseZombie)->Unit(benchmark::kMicrosecond);

void BM_ZombieMesh(benchmark::State& state) {
    const auto detail = state.range(0) ? frontend::Detail::Near : frontend::Detail::Far;
    size_t triangles = 0;
    for (auto _ : state) {
        const frontend::SkinnedMeshData mesh = frontend::ZombieMesh("Brute", {.width = 1.35f, .height = 1, .shoulders = 1.12f}, detail);
        triangles = mesh.Triangles();
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_ZombieMesh)->Arg(0)->Arg(1)->ArgName("near")->Unit(benchmark::kMicrosecond);

// A text drawn once in the game's face: the help's two lines at the HUD's size, a title at the splash's.
void BM_DrawText(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const char* text = size < 40 ? "Walk: W A S D \xC2\xB7 Look: mouse \xC2\xB7 Fire: left button \xC2\xB7 Aim: right button\n"
                                   "Reload: R \xC2\xB7 AUTO fire: Q \xC2\xB7 Guns: 1-9, wheel \xC2\xB7 Pause: Escape"
                                 : "ZOMBIE TOWN";
    size_t pixels = 0;
    for (auto _ : state) {
        const frontend::Typeface::Coverage drawn = frontend::Typeface::Draw(text, size);
        pixels = drawn.alpha.size();
        benchmark::DoNotOptimize(drawn.alpha.data());
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_DrawText)->Arg(22)->Arg(120)->ArgName("px")->Unit(benchmark::kMicrosecond);

// From nothing to the splash's first frame finished.
void BM_StartUpToFirstSplashFrame(benchmark::State& state) {
    for (auto _ : state) {
        DrawnGame game;
        if (!game.Open(state, "SplashScreen")) return;
        game.console->Execute("frames 1");
        game.Draw();
        state.PauseTiming();
        // Tearing down is not start-up.
        game.renderer.reset();
        game.console.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstSplashFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

