#include "state/GameInitializer.h"

#include <memory>

#include "platform/engine/Audio.h"
#include "platform/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/PrefKeys.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

void InitializeGameState() {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
    // The stored mute choice holds from the first sound of the run, not only
    // once a mute button has started.
    engine::AudioListener::SetVolume(platform::Preferences::GetInt(PrefKeys::Muted, 0) != 0 ? 0.0f : 1.0f);
}
