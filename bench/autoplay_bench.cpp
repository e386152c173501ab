// The autoplay run from the splash, on one core: how many seconds of game
// time pass per second of wall time (counter game_s_per_wall_s), and the
// same for the time a person would have spent in front of it, menus and
// result screens included (person_s_per_wall_s). The argument is the number
// of levels asked for; levels_won says how far the run got.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"

#include <ostream>
#include <streambuf>

#include "app/GameSetup.h"
#include "app/AutoplayRun.h"
#include "platform/engine/ProcessState.h"
#include "platform/storage/ScratchFolder.h"

namespace {

using bench::Discard;

void BM_AutoplayRun(benchmark::State& state) {
    app::RegisterGameContent();
    double game = 0, person = 0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::ProcessState::ResetAll();
        platform::ScratchFolder data("zombietown-autoplay-bench-");
        Discard sink;
        std::ostream out(&sink);
        autoplay::RunOptions options;
        options.seed = 1;
        options.levels = static_cast<int>(state.range(0));
        options.dataDir = data.path().string();
        state.ResumeTiming();
        const autoplay::RunResult r = autoplay::RunAutoplay(options, out);
        state.PauseTiming();
        game += r.gameSeconds;
        person += static_cast<double>(r.frames) * options.dt;
        won = r.levelsWon;
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
    state.counters["person_s_per_wall_s"] = benchmark::Counter(person, benchmark::Counter::kIsRate);
    state.counters["levels_won"] = won;
}
BENCHMARK(BM_AutoplayRun)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
