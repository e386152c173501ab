/*
 * Hands the engine getters and callbacks instead of object pointers: the lambdas and the two
 * getters below look up the GameManager or the save record when they run. A reset can therefore
 * drop either object without leaving a stale pointer in a registration. GameManager's fields are
 * bound as members and its class-wide values as variables, while the record's fields get a reader
 * alone. Bound operations and the death report end in the same GameManager methods that the rest
 * of the game calls.
 */
#include "state/RegisterState.h"

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/LiveState.h"
#include "platform/engine/Operations.h"
#include "platform/engine/ProcessState.h"
#include "platform/kit/PlayerController.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

namespace {

using engine::LiveState;

// Instance() returns a reference, so this is not null, even right after a reset.
GameManager* Shared() { return &GameManager::Instance(); }
// Null until a scene has created the record, and again after a reset, so callers have to allow for
// it.
SaveData* Record() { return SaveData::Instance.get(); }

void RegisterSections() {
    LiveState::Register(engine::LiveSection{
        "GameManager",
        10,
        nullptr,
        {
            LiveState::Member("totalAISpawned", &Shared, &GameManager::totalAISpawned),
            LiveState::Member("canSpawn", &Shared, &GameManager::canSpawn),
            LiveState::Member("Initialized", &Shared, &GameManager::Initialized),
            LiveState::Member("CurrentLevel", &Shared, &GameManager::CurrentLevel),
            LiveState::Member("CurrentPlayer", &Shared, &GameManager::CurrentPlayer),
            LiveState::Member("GameStatus", &Shared, &GameManager::GameStatus),
            LiveState::Member("Objectives", &Shared, &GameManager::Objectives),
            LiveState::Member("SessionStatus", &Shared, &GameManager::SessionStatus),
            LiveState::Member("SessionAd", &Shared, &GameManager::SessionAd),
            LiveState::Variable("RandomintForRetry", &GameManager::RandomintForRetry),
            LiveState::Variable("isretry", &GameManager::isretry),
        }});
    // The save record is shown, never written: the console changes progress
    // only the way the game does.
    auto readOnly = [](const char* name, int32_t SaveData::*member) {
        return LiveState::Field<int>(name, LiveState::Read(&Record, member));
    };
    // The lambda after the number reports whether a record exists. GameManager's section passes
    // nullptr there because its getter has an object to return at any time.
    LiveState::Register(engine::LiveSection{
        "SaveData",
        20,
        [] { return Record() != nullptr; },
        {
            readOnly("Level", &SaveData::Level),
            readOnly("Level2", &SaveData::Level2),
            readOnly("level3", &SaveData::level3),
            readOnly("level4", &SaveData::level4),
            readOnly("level5", &SaveData::level5),
            readOnly("Coins", &SaveData::Coins),
            readOnly("Modes", &SaveData::Modes),
            LiveState::Field<std::optional<std::string>>(
                "hashOfSaveData",
                LiveState::Read(&Record, [](const SaveData& r) { return std::optional<std::string>(r.hashOfSaveData); })),
            LiveState::Field<bool>("Notified", LiveState::Read(&Record, &SaveData::Notified)),
        }});
}

// The template arguments spell out each operation's parameter types and have to agree with the
// std::function beside them. Arguments are forwarded unchanged; any checking is left to
// GameManager.
void RegisterOperations() {
    using engine::Operations;
    Operations::BindStatic<void>("GameManager.TaskComplete", std::function<void()>([] { GameManager::Instance().TaskComplete(); }));
    Operations::BindStatic<void, int>("GameManager.GameLoose",
                                      std::function<void(int)>([](int r) { GameManager::Instance().GameLoose(r); }));
    Operations::BindStatic<void, int, bool>(
        "GameManager.SwitchPlayer",
        std::function<void(int, bool)>([](int i, bool a) { GameManager::Instance().SwitchPlayer(i, a); }));
    Operations::BindStatic<void>("GameManager.PauseTimer", std::function<void()>([] { GameManager::Instance().PauseTimer(); }));
    Operations::BindStatic<void>("GameManager.ResumeTimer", std::function<void()>([] { GameManager::Instance().ResumeTimer(); }));
    // UpdateInventory has an empty body, so this operation can be called but changes nothing.
    Operations::BindStatic<void>("GameManager.UpdateInventory",
                                 std::function<void()>([] { GameManager::Instance().UpdateInventory(); }));
}

}  // namespace

void RegisterState() {
    RegisterSections();
    RegisterOperations();
    // Assigning replaces any handler set before. A death arrives as reason 0, whereas the bound
    // GameLoose operation lets its caller pick the index.
    kit::PlayerController::ReportDeath() = [] { GameManager::Instance().GameLoose(0); };
    using engine::ProcessState;
    // SaveData's reset leaves the record null until a scene creates one. SaveLoad's clears two
    // flags: the one that blocks writing after an unreadable file, and the one that limits the
    // sweep of temporaries to once per run.
    ProcessState::OnReset("GameManager", &GameManager::ResetForNewProcess);
    ProcessState::OnReset("SaveData", &SaveData::ResetForNewProcess);
    ProcessState::OnReset("SaveLoad", &SaveLoad::ResetForNewProcess);
}
