/*
 * Keeps the one game manager, made on first use, and passes task, loss, player and timer calls on
 * to the level controller. The controller is looked up by its tag at each call and not stored
 * here, so a change of scene leaves no old pointer behind. Reports that come after the outcome is
 * decided are turned away before any field changes.
 */
#include "state/GameManager.h"

#include <memory>
#include <string>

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
    // Ends the object, so references from Instance() must not be kept across this; the statics
    // live outside it and are reset by hand.
    Slot().reset();
    RandomintForRetry = 0;
    isretry = false;
}

ILevelController* GameManager::FindController(const char* caller) {
    engine::SceneObject* tagged = engine::Engine::FindTagged("GameController");
    ILevelController* controller = tagged ? tagged->GetComponent<ILevelController>() : nullptr;
    if (!controller)
        Debug::LogWarning(std::string("GameManager.") + caller +
                          ": no level controller (object tagged GameController) in the scene; nothing forwarded.");
    return controller;
}

// A report that reaches a level already won or lost: said once in the log, and nothing else happens.
bool GameManager::LateReport(const ILevelController* controller, const char* report) const {
    // Without a controller no report counts as late, so the caller still updates its own fields.
    if (!controller || !controller->OutcomeDecided()) return false;
    Debug::Log(std::string("Level->") + std::to_string(CurrentLevel) + " is already " + (IsLost() ? "lost" : "won") +
               ": the " + report + " reported now changes nothing.");
    return true;
}

void GameManager::TaskComplete() {
    ILevelController* c = FindController("TaskComplete");
    if (LateReport(c, "task")) return;
    // Lowered before the controller is told, so the last task has already gone from 1 to 0 by
    // then. At 0 the count stays, but the controller still hears of it.
    if (Objectives >= 1) --Objectives;
    if (c) c->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
    if (IsLost()) {
        Debug::LogWarning("Game loose being called multiple times !");
        return;
    }
    ILevelController* c = FindController("GameLoose");
    // Dying after the win must not put a failed dialog over the won one, nor shake the phone.
    if (LateReport(c, "loss")) return;
    // Set before OnLevelCheck, so code run from there already finds the new status.
    GameStatus = "Loose";
    Debug::Log("dead");
    if (c) c->OnLevelCheck(reasonIndex);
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
