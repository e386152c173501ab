#include "state/GameManager.h"

#include <memory>
#include <string>

#include "platform/device/Device.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/Operations.h"
#include "platform/engine/ProcessState.h"
#include "platform/kit/FPSPlayer.h"
#include "state/LevelControllerLink.h"

using engine::Debug;

int GameManager::RandomintForRetry = 0;
bool GameManager::isretry = false;

namespace {
std::unique_ptr<GameManager>& Slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}

void RegisterConsoleViews() {
    using engine::LiveState;
    auto gm = [] { return &GameManager::Instance(); };
    engine::LiveState::Register(engine::LiveSection{
        "GameManager",
        10,
        nullptr,
        {
            LiveState::Int("totalAISpawned", [gm] { return gm()->totalAISpawned; }, [gm](int v) { gm()->totalAISpawned = v; }),
            LiveState::Bool("canSpawn", [gm] { return gm()->canSpawn; }, [gm](bool v) { gm()->canSpawn = v; }),
            LiveState::Bool("Initialized", [gm] { return gm()->Initialized; }, [gm](bool v) { gm()->Initialized = v; }),
            LiveState::Int("CurrentLevel", [gm] { return gm()->CurrentLevel; }, [gm](int v) { gm()->CurrentLevel = v; }),
            LiveState::Int("CurrentPlayer", [gm] { return gm()->CurrentPlayer; }, [gm](int v) { gm()->CurrentPlayer = v; }),
            LiveState::Text("GameStatus", [gm] { return gm()->GameStatus; },
                            [gm](std::optional<std::string> v) { gm()->GameStatus = std::move(v); }),
            LiveState::Int("Objectives", [gm] { return gm()->Objectives; }, [gm](int v) { gm()->Objectives = v; }),
            LiveState::Int("SessionStatus", [gm] { return gm()->SessionStatus; }, [gm](int v) { gm()->SessionStatus = v; }),
            LiveState::Bool("SessionAd", [gm] { return gm()->SessionAd; }, [gm](bool v) { gm()->SessionAd = v; }),
            LiveState::Int("RandomintForRetry", [] { return GameManager::RandomintForRetry; },
                           [](int v) { GameManager::RandomintForRetry = v; }),
            LiveState::Bool("isretry", [] { return GameManager::isretry; }, [](bool v) { GameManager::isretry = v; }),
        }});

    using engine::Operations;
    Operations::BindStatic<void>("GameManager.TaskComplete", std::function<void()>([] { GameManager::Instance().TaskComplete(); }));
    Operations::BindStatic<void, int>("GameManager.GameLoose",
                                      std::function<void(int)>([](int r) { GameManager::Instance().GameLoose(r); }));
    Operations::BindStatic<void, int, bool>(
        "GameManager.SwitchPlayer",
        std::function<void(int, bool)>([](int i, bool a) { GameManager::Instance().SwitchPlayer(i, a); }));
    Operations::BindStatic<void>("GameManager.PauseTimer", std::function<void()>([] { GameManager::Instance().PauseTimer(); }));
    Operations::BindStatic<void>("GameManager.ResumeTimer", std::function<void()>([] { GameManager::Instance().ResumeTimer(); }));
    Operations::BindStatic<void>("GameManager.UpdateInventory",
                                 std::function<void()>([] { GameManager::Instance().UpdateInventory(); }));
}
const bool registered = (RegisterConsoleViews(),
                         kit::FPSPlayer::ReportDeath() = [] { GameManager::Instance().GameLoose(0); }, true);
}  // namespace

ZT_ON_PROCESS_RESET(SharedGameState) { GameManager::ResetForNewProcess(); }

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

// A report that reaches a level already won or lost: said once in the log, and nothing else happens.
bool GameManager::LateReport(const ILevelController* controller, const char* report) const {
    if (!controller || !controller->OutcomeDecided()) return false;
    Debug::Log(std::string("Level->") + std::to_string(CurrentLevel) + " is already " + (IsLost() ? "lost" : "won") +
               ": the " + report + " reported now changes nothing.");
    return true;
}

void GameManager::TaskComplete() {
    ILevelController* c = FindController("TaskComplete");
    if (LateReport(c, "task")) return;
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
