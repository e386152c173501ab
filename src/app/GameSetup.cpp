#include "app/GameSetup.h"

#include <memory>

#include "app/CombatCommands.h"
#include "content/Content.h"
#include "menus/RegisterMenus.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/storage/DataFolder.h"

namespace app {

void OpenPlayerData(const std::optional<std::string>& dataDir) {
    if (dataDir) platform::DataFolder::SetOverride(*dataDir);
    platform::PlayerPrefs::Use(std::make_unique<platform::SqlitePreferenceStore>(platform::DataFolder::Get()));
}

void RegisterGameContent() {
    content::RegisterAllScenes();
    RegisterMenus();
    RegisterCombatCommands();
}

}  // namespace app
