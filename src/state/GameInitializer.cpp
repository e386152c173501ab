#include "state/GameInitializer.h"

#include <memory>

#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

void InitializeGameState() {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}
