// What the stored preferences and the save file cost the frame that touches
// them: a preference set (written through to SQLite), a preference read (from
// memory), and a save-file load with its digest check.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/storage/DataFolder.h"
#include "state/PrefKeys.h"
#include "state/SaveLoad.h"

namespace {

// A fresh data folder under /tmp for one benchmark, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zt-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void FillLikeAPlayer(platform::IPreferenceStore& store) {
    store.SetInt(PrefKeys::Coins, 1250);
    store.SetInt(PrefKeys::Currentlevel, 7);
    store.SetInt(PrefKeys::Vlis, 1);
    store.SetInt(PrefKeys::SelectedGun, 2);
    store.SetInt(PrefKeys::Muted, 0);
    for (int k = 1; k < PrefKeys::GunCount; ++k) store.SetInt(PrefKeys::GunKey(k), k % 2);
}

void BM_PreferenceSet(benchmark::State& state) {
    ScratchFolder folder;
    platform::SqlitePreferenceStore store(folder.Path());
    if (!store.IsPersistent()) state.SkipWithError("the database did not open");
    FillLikeAPlayer(store);
    int32_t coins = 0;
    for (auto _ : state) store.SetInt(PrefKeys::Coins, coins += 50);
}
BENCHMARK(BM_PreferenceSet)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PreferenceGet(benchmark::State& state) {
    ScratchFolder folder;
    platform::SqlitePreferenceStore store(folder.Path());
    FillLikeAPlayer(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(PrefKeys::GunKey(5)));
}
BENCHMARK(BM_PreferenceGet)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Read, overlay and digest check of a valid file, as every scene's first start does.
void BM_LoadProgress(benchmark::State& state) {
    ScratchFolder folder;
    platform::DataFolder::SetOverride(folder.Path());
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();  // writes the new game the loop then loads
    for (auto _ : state) {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveLoad::LoadProgress();
    }
    engine::LogCapture log;  // outside the timed loop
    SaveLoad::LoadProgress();
    if (log.Lines().size() != 1 || log.Lines()[0].level != engine::LogLevel::Info)
        state.SkipWithError("the file did not load cleanly");
    platform::DataFolder::SetOverride({});
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// For scale: a crash-safe save pays two fsyncs (file and folder).
void BM_SaveProgress(benchmark::State& state) {
    ScratchFolder folder;
    platform::DataFolder::SetOverride(folder.Path());
    SaveData::Instance = std::make_unique<SaveData>();
    for (auto _ : state) {
        SaveData::Instance->Level2 += 1;
        SaveLoad::SaveProgress();
    }
    platform::DataFolder::SetOverride({});
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
