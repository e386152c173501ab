#include "state/GameManager.h"

#include <memory>

#include "platform/device/Device.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "state/LevelControllerLink.h"

using engine::Debug;

int GameManager::RandomintForRetry = 0;
bool GameManager::isretry = false;

namespace {
std::unique_ptr<GameManager>& Slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new GameManager);
    return *slot;
}

void GameManager::ResetForNewProcess() {
    Slot().reset();
    RandomintForRetry = 0;
    isretry = false;
}

ILevelController* GameManager::FindController(const char* caller) {
    engine::GameObject* tagged = engine::Engine::FindWithTag("GameController");
    ILevelController* controller = tagged ? tagged->GetComponent<ILevelController>() : nullptr;
    if (!controller)
        Debug::LogWarning(std::string("GameManager.") + caller +
                          ": no level controller (object tagged GameController) in the scene; nothing forwarded.");
    return controller;
}

void GameManager::TaskComplete() {
    if (Objectives >= 1) --Objectives;
    if (ILevelController* c = FindController("TaskComplete")) c->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
    if (IsLost()) {
        Debug::LogWarning("Game loose being called multiple times !");
        return;
    }
    GameStatus = "Loose";
    Debug::Log("dead");
    if (ILevelController* c = FindController("GameLoose")) c->OnLevelCheck(reasonIndex);
    platform::Device::Vibrate(100);
}

void GameManager::SwitchPlayer(int index, bool active) {
    if (ILevelController* c = FindController("SwitchPlayer")) c->SwitchPlayer(index, active);
}

void GameManager::PauseTimer() {
    if (ILevelController* c = FindController("PauseTimer")) c->SetTimerPaused(true);
}

void GameManager::ResumeTimer() {
    if (ILevelController* c = FindController("ResumeTimer")) c->SetTimerPaused(false);
}
