// Peak memory of a headless run through level 20: the console opens the
// GamePlay scene at level 20 and shoots its zombies dead wave by wave until
// the level is won. The figure is the process's peak resident size, so this
// file is a program of its own, with nothing else run before it.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"
#include <sys/resource.h>

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/Console.h"
#include "app/GameSetup.h"
#include "combat/GamePlayManager.h"

namespace {

using bench::Discard;

void BM_HeadlessRunThroughLevel20(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zt_combat_memory_bench";
    int kills = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        Discard sink;
        std::ostream out(&sink);
        app::ConsoleOptions options;
        options.dataDir = dir.string();
        options.scene = "MainMenu";
        options.seed = 5;
        app::RegisterGameContent();
        app::Console console(options, out);
        console.Execute("set GameManager.CurrentLevel 20");
        console.Execute("load GamePlay");
        console.Execute("frames 2");
        for (int i = 0; i < 6000 && GamePlayManager::Totalkills < 22; ++i) {
            console.Execute("shoot Head");
            console.Execute("frames 2");
        }
        console.Execute("wait 5");  // the result dialogs and the save file
        kills = GamePlayManager::Totalkills;
    }
    std::filesystem::remove_all(dir);
    if (kills != 22) state.SkipWithError("level 20 was not won");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    state.counters["kills"] = kills;
}
BENCHMARK(BM_HeadlessRunThroughLevel20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
