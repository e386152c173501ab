#include "app/GameSetup.h"

#include <memory>

#include "ads/RegisterAds.h"
#include "app/AdCommands.h"
#include "app/CombatCommands.h"
#include "combat/RegisterCombat.h"
#include "content/Content.h"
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

}  // namespace app
