// The GamePlay scene's opening step with all twenty levels (build the scene,
// run its creation calls and its first frame, where the other levels go), and
// one frame of a running timed level (timer, HUD, controller, player).
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "AllocationCounter.h"
#include "BenchLevel.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "content/GamePlayScene.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/kit/PlayerController.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

namespace {

using engine::Engine;

// A run that came through the menus: the save record is loaded already, so
// the opening step touches no file.
void Prepare(int level) {
    bench::PrepareLevel(level);
    Engine::RegisterScene("Empty", [] {});
}

void BM_GamePlayOpeningStep(benchmark::State& state) {
    Prepare(1);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::LoadScene("Empty");  // the previous copy goes outside the measurement
        state.ResumeTiming();
        Engine::LoadScene("GamePlay");
        Engine::Step();
    }
    benchmark::DoNotOptimize(Engine::Objects().size());
}
BENCHMARK(BM_GamePlayOpeningStep)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_RunningLevelFrame(benchmark::State& state) {
    Prepare(3);  // timed, 1:30
    Engine::LoadScene("GamePlay");
    Engine::RunFrames(2);  // past every Start
    GameController* gc = Engine::FindFirst<GameController>();
    // The level's zombies bite; a player who cannot die keeps every frame one of a level in play.
    if (auto* player = Engine::FindFirst<kit::PlayerController>()) player->maxHitPoints = player->hitPoints = 1e9f;
    const long before = benchsupport::Allocations();
    long frames = 0;
    for (auto _ : state) {
        Engine::Step();
        // Keep the count-down away from its end so every frame is one of a level in play.
        if (gc->LevelTime < 30) gc->LevelTime = 89;
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames ? frames : 1));
}
BENCHMARK(BM_RunningLevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace
