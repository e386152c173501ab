// The fight at its heaviest: level 20 of the GamePlay scene with a full wave
// of four alive and the player firing automatically (zombies, player, weapon
// rays, physics step, HUD, controller), and one ray cast against that scene
// as the weapon and the crosshair cast it.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "AllocationCounter.h"
#include "BenchLevel.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "combat/LevelManager.h"
#include "content/GamePlayScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

namespace {

using engine::Engine;
using engine::SceneObject;

struct Fight {
    kit::PlayerController* player = nullptr;
    std::vector<kit::NpcHealth*> zombies;
};

// Level 20 opened as the menus open it, its first wave out; nobody can die and
// the clock is stopped, so every frame measured is the same fight.
Fight OpenLevel20() {
    bench::PrepareLevel(20);
    GameManager& gm = GameManager::Instance();
    Engine::LoadScene("GamePlay");
    Engine::RunFrames(3);
    gm.PauseTimer();
    Fight f;
    f.player = Engine::FindFirst<kit::PlayerController>();
    f.player->hitPoints = f.player->maxHitPoints = 1e9f;
    f.zombies = Engine::FindAll<kit::NpcHealth>();
    for (kit::NpcHealth* z : f.zombies) z->hitPoints = 1e9f;
    kit::Weapon::autoFire = true;
    return f;
}

SceneObject* Torso(kit::NpcHealth* zombie) { return zombie->sceneObject()->GetChild(0)->FindChild("Torso"); }

void BM_Level20FrameFullWaveAutoFire(benchmark::State& state) {
    Fight f = OpenLevel20();
    if (f.zombies.size() != 4) state.SkipWithError("the first wave of level 20 is not four zombies");
    size_t target = 0;
    Engine::RunFrames(120);  // the zombies walk in; the routine and timer tables settle
    kit::Weapon* gun = f.player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    long shots = 0;
    long before = benchsupport::Allocations();
    int frames = 0;
    for (auto _ : state) {
        // Keep a zombie in the crosshair, switching target now and then, as a player would.
        if (++frames % 30 == 0) target = (target + 1) % f.zombies.size();
        f.player->LookAt(Torso(f.zombies[target])->GetComponent<engine::Collider>()->WorldCenter());
        const int loaded = gun->bulletsLeft;
        Engine::Step();
        shots += gun->bulletsLeft < loaded;
    }
    const long allocations = benchsupport::Allocations() - before;  // before the counters' table allocates
    state.counters["shots/frame"] = static_cast<double>(shots) / static_cast<double>(frames);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["zombies"] = static_cast<double>(LevelManager::levelEnemies);
}
BENCHMARK(BM_Level20FrameFullWaveAutoFire)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_RayCastLevel20(benchmark::State& state) {
    Fight f = OpenLevel20();
    Engine::RunFrames(120);
    f.player->LookAt(Torso(f.zombies[0])->GetComponent<engine::Collider>()->WorldCenter());
    const engine::Vec3 origin = f.player->CameraPosition();
    const engine::Vec3 forward = f.player->CameraForward();
    SceneObject* self = f.player->sceneObject();
    int hits = 0;
    long before = benchsupport::Allocations();
    for (auto _ : state) {
        auto hit = engine::Physics::Raycast(origin, forward, 100.0f, self);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    if (hits == 0) state.SkipWithError("the ray met no zombie");
    state.counters["allocs"] = static_cast<double>(benchsupport::Allocations() - before);
    state.counters["colliders"] = static_cast<double>(engine::Physics::World().ColliderCount());
}
BENCHMARK(BM_RayCastLevel20)->Unit(benchmark::kNanosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
