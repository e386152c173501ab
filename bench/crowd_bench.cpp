// The horde once it has settled round the player: level 20's arena with 4 to
// 512 zombies alive, measured only after kSettle frames, when the pack has
// closed in and every zombie presses against its neighbours (the costliest
// and the commonest state of a long fight). Under callgrind
// (bench/crowd_callgrind.sh) the Instructions rows count only their measured
// frames, so instructions per frame come out the same on a loaded machine.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include "AllocationCounter.h"
#include "BenchLevel.h"

#include <string>
#include <vector>

#include "combat/EnemyWaveManager.h"
#include "combat/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponRack.h"
#include "state/GameManager.h"

namespace {

using engine::Engine;
using engine::SceneObject;
using engine::Vec3;

constexpr int kSettle = 5000;  // frames before any is measured

struct Crowd {
    kit::PlayerController* player = nullptr;
    std::vector<kit::NpcHealth*> zombies;
    size_t target = 0;
    int frame = 0;
};

// Level 20 with `zombies` alive (a multiple of the wave size), come in from a
// grid of spots over the far half of the arena; nobody dies, the clock is
// stopped and the gun fires for ever.
Crowd OpenCrowd(int zombies) {
    bench::PrepareLevel(20);
    Engine::LoadScene("GamePlay");
    Engine::RunFrames(3);
    GameManager::Instance().PauseTimer();
    for (EnemyWaveManager* horde : Engine::FindAll<EnemyWaveManager>()) horde->canspawn = false;
    auto* waves = Engine::FindFirst<LevelManager>();
    for (int k = 0; k < zombies; ++k) {
        const Vec3 at{-26.0f + 2.0f * static_cast<float>(k % 27), 0, -6.0f + 2.5f * static_cast<float>(k / 27)};
        SceneObject* spot = Engine::CreateObject("CrowdSpawn" + std::to_string(k), waves->sceneObject());
        spot->SetPosition(at);
        spot->SetRotation(engine::Quat::LookRotation(Vec3{0, 0, -22} - at));
        waves->enemyspawnpoints.push_back(spot);
    }
    LevelManager::TotalEneimes = zombies;
    waves->levelWaves = zombies / LevelManager::kWaveSize;
    for (int sent = LevelManager::kWaveSize; sent < zombies; sent += LevelManager::kWaveSize) waves->SpawnWave();
    Engine::Step();
    Crowd c;
    c.player = Engine::FindFirst<kit::PlayerController>();
    c.player->hitPoints = c.player->maxHitPoints = 1e9f;
    c.zombies = Engine::FindAll<kit::NpcHealth>();
    for (kit::NpcHealth* z : c.zombies) z->hitPoints = 1e9f;
    c.player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon()->ammo = -1;
    kit::Weapon::autoFire = true;
    return c;
}

// A frame of the fight: the player keeps one zombie in the crosshair, another every half second.
void Frame(Crowd& c) {
    if (++c.frame % 30 == 0) c.target = (c.target + 1) % c.zombies.size();
    SceneObject* torso = c.zombies[c.target]->sceneObject()->GetChild(0)->FindChild("Torso");
    c.player->LookAt(torso->GetComponent<engine::Collider>()->WorldCenter());
    Engine::Step();
}

Crowd Settled(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    Crowd c = OpenCrowd(wanted);
    if (static_cast<int>(c.zombies.size()) != wanted) state.SkipWithError("the arena does not hold the zombies asked for");
    while (c.frame < kSettle) Frame(c);
    return c;
}

void Finish(benchmark::State& state, const Crowd& c, long allocations, long frames) {
    if (Engine::FindAll<kit::NpcHealth>().size() != c.zombies.size())
        state.SkipWithError("zombies came or went while the frames were measured");
    state.counters["zombies"] = static_cast<double>(c.zombies.size());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}

void BM_SettledCrowdFrame(benchmark::State& state) {
    Crowd c = Settled(state);
    const long before = benchsupport::Allocations();
    long frames = 0;
    for (auto _ : state) {
        Frame(c);
        ++frames;
    }
    Finish(state, c, benchsupport::Allocations() - before, frames);
}
BENCHMARK(BM_SettledCrowdFrame)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Arg(128)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same frames, 200 of them, with callgrind counting only these (run it
// with --instr-atstart=no); outside callgrind, a plain timing of 200 frames.
void BM_SettledCrowdInstructions(benchmark::State& state) {
    Crowd c = Settled(state);
    constexpr int kFrames = 200;
    for (auto _ : state) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < kFrames; ++i) Frame(c);
        CALLGRIND_DUMP_STATS_AT("settled crowd");
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    Finish(state, c, 0, kFrames);
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_SettledCrowdInstructions)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Arg(128)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
