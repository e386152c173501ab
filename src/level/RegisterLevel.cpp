#include "level/RegisterLevel.h"

#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/ComponentOperations.h"

namespace {

GameController* Live() { return engine::Engine::FindObjectOfType<GameController>(); }

}  // namespace

void RegisterLevel() {
    using engine::LiveState;
    using engine::Operations;
    Operations::Bind<GameController>("GameController", "OnLevelCheck", &GameController::OnLevelCheck);
    Operations::Bind<GameController>("GameController", "SwitchPlayer", &GameController::SwitchPlayer);
    Operations::Bind<GameController>("GameController", "ShowInstruction", &GameController::ShowInstruction);
    Operations::Bind<GameController>("GameController", "PauseGame", &GameController::PauseGame);
    Operations::Bind<GameController>("GameController", "ResumeGame", &GameController::ResumeGame);
    Operations::Bind<GameController>("GameController", "RetryLevel", &GameController::RetryLevel);
    Operations::Bind<GameController>("GameController", "NextLevel", &GameController::NextLevel);
    Operations::Bind<GameController>("GameController", "MainMenu", &GameController::MainMenu);
    Operations::Bind<GameController>("GameController", "shopscene", &GameController::shopscene);
    Operations::Bind<GameController>("GameController", "autoshoting", &GameController::autoshoting);
    Operations::Bind<GameController>("GameController", "noauto", &GameController::noauto);
    Operations::Bind<GameController>("GameController", "ShowAds", &GameController::ShowAds);

    LiveState::Register(engine::LiveSection{
        "GameController",
        30,
        [] { return Live() != nullptr; },
        {
            LiveState::Field<int>("currentLevel", LiveState::Read(&Live, &GameController::GetCurrentLevel)),
            LiveState::Field<int>("currentPlayer", LiveState::Read(&Live, &GameController::GetCurrentPlayer)),
            LiveState::Field<int>("FinishCount", LiveState::Read(&Live, &GameController::GetFinishCount)),
            LiveState::Field<float>("LevelTime", LiveState::Read(&Live, &GameController::LevelTime)),
            LiveState::Field<bool>("isTimerEnabled", LiveState::Read(&Live, &GameController::GetIsTimerEnabled)),
            LiveState::Field<bool>("TimerPaused", LiveState::Read(&Live, &GameController::TimerPaused)),
            LiveState::Field<int>("ObjectivesLeft", LiveState::Read(&Live, &GameController::ObjectivesLeft)),
            LiveState::Field<int>("Rewardamount", LiveState::Read(&Live, &GameController::GetRewardamount)),
            LiveState::Field<float>("TimePerct", LiveState::Read(&Live, &GameController::GetTimePerct)),
            LiveState::Field<int>("rewardCoins", LiveState::Read(&Live, &GameController::GetRewardCoins)),
        }});
}
