// Level 20 as a horde would fill it: the arena under automatic fire with 4,
// 16, 64 and 128 zombies alive (more markers than the level has, waves sent
// one after another), the heap traffic of a long fight with reloads, and the
// headless game's speed over a level in play.
//
// The arena's frames are measured once the crowd has settled round the
// player (kSettledFrames). Run under callgrind by bench/instructions.sh, the
// measured frames of each arena are dumped as a part of their own, so the
// instructions per frame can be read beside the times; ZT_ARENA_FRAMES then
// fixes how many frames each arena measures.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(text) (void)(text)
#endif

#include "AllocationCounter.h"
#include "BenchLevel.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/GameSetup.h"
#include "combat/EnemyWaveManager.h"
#include "combat/LevelManager.h"
#include "content/GamePlayScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

namespace {

using engine::Engine;
using engine::SceneObject;
using engine::Vec3;

struct Arena {
    kit::PlayerController* player = nullptr;
    kit::Weapon* gun = nullptr;
    std::vector<kit::NpcHealth*> zombies;
};

// Markers on a grid over the far half of the arena, nearest rows first, so
// every extra zombie has somewhere to appear and a walk towards the player.
void AddMarkers(LevelManager& waves, int count) {
    SceneObject* root = waves.sceneObject();
    for (int k = 0; k < count; ++k) {
        const float x = -26.0f + 2.0f * static_cast<float>(k % 27);
        const float z = -6.0f + 2.5f * static_cast<float>(k / 27);
        SceneObject* marker = Engine::CreateObject("BenchSpawn" + std::to_string(k), root);
        marker->SetPosition({x, 0, z});
        marker->SetRotation(engine::Quat::LookRotation(Vec3{0, 0, -22} - Vec3{x, 0, z}));
        waves.enemyspawnpoints.push_back(marker);
    }
}

// Level 20 opened as the menus open it, `zombies` alive (a multiple of the
// wave size) and no more; nobody can die, the clock is stopped and the magazine never runs
// dry of reserve ammunition, so every frame measured is the same fight.
Arena OpenArena(int zombies) {
    bench::PrepareLevel(20);
    GameManager& gm = GameManager::Instance();
    Engine::LoadScene("GamePlay");
    Engine::RunFrames(3);
    gm.PauseTimer();
    // The level's horde would add its zombies part-way through: hold it back.
    for (EnemyWaveManager* horde : Engine::FindAll<EnemyWaveManager>()) horde->canspawn = false;
    auto* waves = Engine::FindFirst<LevelManager>();
    AddMarkers(*waves, zombies);
    LevelManager::TotalEneimes = zombies;
    waves->levelWaves = zombies / LevelManager::kWaveSize;
    for (int sent = LevelManager::kWaveSize; sent < zombies; sent += LevelManager::kWaveSize) waves->SpawnWave();
    Engine::Step();  // the new zombies' Start
    Arena a;
    a.player = Engine::FindFirst<kit::PlayerController>();
    a.player->hitPoints = a.player->maxHitPoints = 1e9f;
    a.zombies = Engine::FindAll<kit::NpcHealth>();
    for (kit::NpcHealth* z : a.zombies) z->hitPoints = 1e9f;
    a.gun = a.player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    a.gun->ammo = -1;
    kit::Weapon::autoFire = true;
    return a;
}

SceneObject* Torso(kit::NpcHealth* zombie) { return zombie->sceneObject()->GetChild(0)->FindChild("Torso"); }

// One frame of the fight, the player keeping a zombie in the crosshair and
// switching target now and then. True when the gun started a reload.
bool FightFrame(Arena& a, int frame, size_t& target) {
    if (frame % 30 == 0) target = (target + 1) % a.zombies.size();
    a.player->LookAt(Torso(a.zombies[target])->GetComponent<engine::Collider>()->WorldCenter());
    const int loaded = a.gun->bulletsLeft;
    Engine::Step();
    return a.gun->bulletsLeft > loaded;
}

// A 128-zombie frame costs more instructions for a while after the crowd has
// walked in (2.8 million at frame 1,000, 3.2-3.6 from 1,600): the zombies
// keep packing in round the player. By frame 5,000 the cost has stopped rising.
constexpr int kSettledFrames = 5000;

// Frames each arena measures when fixed (under callgrind); 0 lets the library choose.
int FixedArenaFrames() {
    const char* text = std::getenv("ZT_ARENA_FRAMES");
    return text ? std::max(0, std::atoi(text)) : 0;
}

void BM_Level20ArenaFrame(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    Arena a = OpenArena(wanted);
    if (static_cast<int>(a.zombies.size()) != wanted) state.SkipWithError("the arena does not hold the zombies asked for");
    size_t target = 0;
    int frames = 0;
    // They walk in, the crowd packs in round the player, the tables settle and
    // what a level does once at its start (the ads' first loads) is over.
    for (; frames < kSettledFrames; ++frames) FightFrame(a, frames, target);
    const long before = benchsupport::Allocations();
    long measured = 0;
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (auto _ : state) {
        FightFrame(a, ++frames, target);
        ++measured;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    // Read before the check, the counters and the dump's name: all allocate.
    const long allocations = benchsupport::Allocations() - before;
    const std::string part = "arena zombies=" + std::to_string(wanted) + " frames=" + std::to_string(measured);
    CALLGRIND_DUMP_STATS_AT(part.c_str());
    if (Engine::FindAll<kit::NpcHealth>().size() != a.zombies.size())
        state.SkipWithError("zombies came or went while the frames were measured");
    state.counters["zombies"] = static_cast<double>(a.zombies.size());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(measured ? measured : 1);
}
const bool arenaRegistered = [] {
    auto* b = benchmark::RegisterBenchmark("BM_Level20ArenaFrame", BM_Level20ArenaFrame);
    b->Arg(4)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);
    if (const int fixed = FixedArenaFrames()) b->Iterations(fixed);
    else b->Repetitions(5)->ReportAggregatesOnly(true);
    return true;
}();

// 20,000 frames of the four-zombie fight: the gun empties and reloads over
// and over (each reload a routine), and the heap is left alone throughout.
void BM_Level20AllocationsWithReloads(benchmark::State& state) {
    Arena a = OpenArena(4);
    size_t target = 0;
    int frame = 0;
    for (; frame < 600; ++frame) FightFrame(a, frame, target);  // past the first reloads: every table at size
    long allocations = 0;
    long reloads = 0;
    constexpr int kFrames = 20'000;
    for (auto _ : state) {
        const long before = benchsupport::Allocations();
        for (int i = 0; i < kFrames; ++i) reloads += FightFrame(a, ++frame, target);
        allocations += benchsupport::Allocations() - before;
    }
    if (reloads == 0) state.SkipWithError("the gun never reloaded");
    state.counters["allocs/frame"] = static_cast<double>(allocations) / kFrames;
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["reloads"] = static_cast<double>(reloads);
}
BENCHMARK(BM_Level20AllocationsWithReloads)->Unit(benchmark::kMillisecond)->Iterations(1);

using bench::Discard;

// The headless game as the console runs it: level 20 in play, the player kept
// alive while the first wave bites. The figure is game seconds per wall second.
void BM_HeadlessLevel20GameSpeed(benchmark::State& state) {
    Discard sink;
    std::ostream out(&sink);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zt_arena_bench";
    std::filesystem::remove_all(dir);
    app::ConsoleOptions options;
    options.dataDir = dir.string();
    options.scene = "MainMenu";
    options.seed = 5;
    app::RegisterGameContent();
    app::Console console(options, out);
    console.Execute("set GameManager.CurrentLevel 20");
    console.Execute("load GamePlay");
    console.Execute("frames 2");
    auto* player = Engine::FindFirst<kit::PlayerController>();
    if (!player) {
        state.SkipWithError("level 20 has no player");
        return;
    }
    player->hitPoints = player->maxHitPoints = 1e9f;
    constexpr int kFrames = 6000;  // 100 s of game time
    double wall = 0;
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        console.Execute("frames " + std::to_string(kFrames));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += kFrames;
    }
    const double gameSeconds = static_cast<double>(frames) * Engine::FixedStep();
    state.counters["game_s_per_wall_s"] = wall > 0 ? gameSeconds / wall : 0;
    state.counters["zombies"] = static_cast<double>(Engine::FindAll<kit::NpcHealth>().size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessLevel20GameSpeed)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
