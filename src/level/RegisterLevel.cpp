/*
 * Registers the level components' methods and getters under text names, so that they can be called
 * and read by name. Operations are bound to a class, not to an object, and the section readers are
 * handed a finder function instead of a pointer, so no component has to exist when RegisterLevel
 * runs. The controller and the tutorial get both operations and a read-only section, the test
 * stage operations only.
 */
#include "level/RegisterLevel.h"

#include "level/GameController.h"
#include "level/GameTutorial.h"
#include "level/TESTENV.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/ComponentOperations.h"

namespace {

// Searched afresh at each call, so no pointer outlives the scene its controller belongs to. The
// result is null while the scene has none, which is what the section's presence test checks.
GameController* Live() { return engine::Engine::FindFirst<GameController>(); }
GameTutorial* LiveTutorial() { return engine::Engine::FindFirst<GameTutorial>(); }

}  // namespace

void RegisterLevel() {
    using engine::LiveState;
    using engine::Operations;
    // The compiler checks the member pointer but not the string beside it. Renaming a method
    // leaves its text name behind, and whatever looks the operation up by that text depends on it
    // staying the same.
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

    // Live is passed by address to the fields, not called, so each one looks up the controller
    // when it is read rather than keeping the one present at registration.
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

    // The first level's tutorial: its panels' buttons, and where it has got to.
    Operations::Bind<GameTutorial>("GameTutorial", "ShowInstruction", &GameTutorial::ShowInstruction);
    LiveState::Register(engine::LiveSection{
        "GameTutorial",
        35,
        [] { return LiveTutorial() != nullptr; },
        {
            LiveState::Field<bool>("nextMsg", LiveState::Read(&LiveTutorial, &GameTutorial::GetNextMsg)),
            LiveState::Field<int>("x", LiveState::Read(&LiveTutorial, &GameTutorial::GetX)),
        }});

    // The test stage's four start buttons.
    Operations::Bind<TESTENV>("TESTENV", "level1", &TESTENV::level1);
    Operations::Bind<TESTENV>("TESTENV", "level2", &TESTENV::level2);
    Operations::Bind<TESTENV>("TESTENV", "level3", &TESTENV::level3);
    // The numbering wraps here: level4 uses start place 0, while level1 to level3 use the places
    // of their own number.
    Operations::Bind<TESTENV>("TESTENV", "level4", &TESTENV::level4);
}
