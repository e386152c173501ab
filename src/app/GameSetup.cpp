/*
 * Prepares a run in separate steps: choosing where preferences are kept, running the registration
 * steps, and reading the game's data. The last has two forms, one that loads for play and one that
 * only checks, and both report through the same helpers. They differ over mods: loading reports a
 * skipped mod and still succeeds, while the check counts it as a failure.
 */
#include "app/GameSetup.h"

#include <memory>
#include <ostream>

#include "ads/RegisterAds.h"
#include "app/AdCommands.h"
#include "app/CombatCommands.h"
#include "combat/RegisterCombat.h"
#include "content/Content.h"
#include "content/GameData.h"
#include "level/RegisterLevel.h"
#include "menus/RegisterMenus.h"
#include "platform/RegisterPlatform.h"
#include "platform/engine/RegisterEngine.h"
#include "platform/kit/RegisterKit.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/storage/DataFolder.h"
#include "state/RegisterState.h"

namespace app {

void OpenPlayerData(const std::optional<std::string>& dataDir) {
    // Set before Usable() and Get() are asked below, so that both answer for the chosen folder.
    if (dataDir) platform::DataFolder::SetOverride(*dataDir);
    // No folder, no database: the folder's own error line has told the player.
    if (!platform::DataFolder::Usable())
        platform::Preferences::Use(std::make_unique<platform::MemoryPreferenceStore>());
    else
        platform::Preferences::Use(std::make_unique<platform::SqlitePreferenceStore>(platform::DataFolder::Get()));
}

void RegisterGameContent() {
    // Lower layers first: a subsystem may set a hook of one below it.
    engine::RegisterEngine();
    platform::RegisterPlatform();
    kit::RegisterKit();
    RegisterState();
    RegisterLevel();
    RegisterCombat();
    RegisterAds();
    RegisterMenus();
    content::RegisterAllScenes();
    RegisterCombatCommands();
    RegisterAdCommands();
}

namespace {

void Say(const platform::data::Problems& problems, std::ostream& err) {
    for (const platform::data::Problem& p : problems) err << p.Line() << "\n";
}

// A skipped mod's problems, then what became of it.
void SaySkipped(const content::ModReport& mods, std::ostream& err) {
    for (const content::SkippedMod& mod : mods.skipped) {
        Say(mod.problems, err);
        err << "mods/" << mod.name << ": skipped; the game runs without it\n";
    }
}

}  // namespace

bool LoadGameContentData(std::ostream& err) {
    platform::data::Problems problems;
    content::ModReport mods;
    if (!content::LoadGameData(content::DefaultGameDataFolder(), problems, &mods)) {
        Say(problems, err);
        return false;
    }
    SaySkipped(mods, err);
    return true;
}

int CheckGameData(const std::string& folder, std::ostream& out, std::ostream& err) {
    const std::filesystem::path where = folder.empty() ? content::DefaultGameDataFolder() : std::filesystem::path(folder);
    // Filled only for the check and dropped on return; what counts is what lands in `problems` and
    // `mods`.
    content::GameData data;
    platform::data::Problems problems;
    content::ModReport mods;
    if (!content::ReadGameDataWithMods(where, data, problems, mods)) {
        Say(problems, err);
        return 1;
    }
    SaySkipped(mods, err);
    // Stricter than play: one skipped mod gives status 1, and the line on `out` is then not
    // written, even if other mods loaded.
    if (!mods.skipped.empty()) return 1;
    out << "data: " << where.string() << ": every file checked, no problems";
    // With mods a and b loaded the line ends "; mods: a, b"; with none it ends at "no problems".
    for (size_t k = 0; k < mods.loaded.size(); ++k) out << (k == 0 ? "; mods: " : ", ") << mods.loaded[k];
    out << "\n";
    return 0;
}

}  // namespace app
