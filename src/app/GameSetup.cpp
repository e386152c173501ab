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

}  // namespace

bool LoadGameContentData(std::ostream& err) {
    platform::data::Problems problems;
    if (content::LoadGameData(content::DefaultGameDataFolder(), problems)) return true;
    Say(problems, err);
    return false;
}

int CheckGameData(const std::string& folder, std::ostream& out, std::ostream& err) {
    const std::filesystem::path where = folder.empty() ? content::DefaultGameDataFolder() : std::filesystem::path(folder);
    content::GameData data;
    platform::data::Problems problems;
    if (!content::ReadGameData(where, data, problems)) {
        Say(problems, err);
        return 1;
    }
    out << "data: " << where.string() << ": every file checked, no problems\n";
    return 0;
}

}  // namespace app
