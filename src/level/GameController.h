#pragma once
// The level controller of the GamePlay scene, on the object tagged
// "GameController". Before its first frame it keeps the level chosen in the
// menus and destroys the others, resets the in-game UI, places and activates
// the playable character, shows the first objective and starts the level timer
// of a timed level. Afterwards the shared game state reports finished tasks and
// the player's loss to OnLevelCheck, which advances the objectives or plays the
// won or lost result. Set-up lives in GameController.cpp, the timer, the check
// and the result in GameControllerResult.cpp, the buttons that pause, retry
// and leave the level in GameControllerNavigation.cpp.
#include <memory>
#include <string>
#include <vector>

#include "level/LevelRecords.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "state/LevelControllerLink.h"
#include "state/Scenes.h"

namespace kit {
class PlayerController;
}  // namespace kit

class GameController : public engine::Component, public ILevelController {
public:
    Scenes PreviousScene = Scenes::SplashScreen;  // loaded by Home
    Scenes NextScene = Scenes::SplashScreen;      // loaded by Retry

private:
    engine::Ref<kit::PlayerController> playerController;  // the first in the scene; only its health bar is used

public:
    std::vector<Player_Attributes> Players;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    int PlayableLevels = 100;  // number of the last playable level
    std::vector<Level_Data> Levels;
    bool ReasonBased = false;
    std::vector<GameOver> States;
    // Entry of States shown when the count-down ends; the player's death shows entry 0.
    int TimeOutReason = 0;
    float GameWinDelay = 0;    // game seconds between winning and the result dialog
    float GameLooseDelay = 0;  // game seconds between losing and the result dialog
    int SequenceID = 0;

private:
    engine::Ref<engine::SceneObject> PlayerMain;  // the active character's object; null until the first switch
    engine::Ref<engine::SceneObject> AudioSource_Parent;
    engine::Ref<engine::SceneObject> FX_AudioSource;
    int minutes = 0;
    int seconds = 0;
    std::string time;
    int currentLevel = 0;
    // A copy of GameManager.CurrentPlayer (1-based) until the first switch, the
    // 0-based position of the active character from then on.
    int currentPlayer = 0;
    int FinishCount = 0;  // objectives begun so far: the position of the next instruction
    bool isTimerEnabled = false;
    int Rewardamount = 0;  // spelled as the game has it: docs/glossary.md
    enum class Outcome { None, Won, Lost };
    Outcome outcome = Outcome::None;  // set once, by the first check that wins or loses the level
    int rewardCoins = 0;              // coins the won level's rewards paid

public:
    bool TimerPaused = false;  // the level timer skips its ticks while set

private:
    std::shared_ptr<engine::SceneLoading> async;  // the pending load that drives the loading bar

public:
    int StartLevel = 1;
    int StartPlayer = 1;
    int ObjectivesLeft = 0;
    float LevelTime = 0;  // whole seconds of the level left

private:
    int reward = 0;        // amount of the band found last
    float TimePerct = 0;  // remaining time in percent of the limit; spelled as the game has it: docs/glossary.md

public:
    // The opening step.
    void Start() override;

    // Public operations (buttons and the console reach them by name).
    void SwitchPlayer(int PlayerIndex, bool isActive) override;
    void ShowInstruction();
    void OnLevelCheck(int reasonIndex) override;

    void SetTimerPaused(bool paused) override { TimerPaused = paused; }

    // The buttons of the HUD, the pause dialog and the result dialogs.
    void PauseGame();   // time scale 0, audio paused, health bar hidden, an interstitial
    void ResumeGame();  // time scale 1, audio on, health bar shown
    void RetryLevel();  // the level again, with the variant just played
    void NextLevel();   // the next level number, by way of the weapon selection; nothing on the last level
    void MainMenu();    // back to PreviousScene, with an interstitial
    void shopscene();   // the weapon selection at once
    void autoshoting();  // spelled as the game has it: docs/glossary.md
    void noauto();
    void ShowAds(int /*id*/) {}

    // The loading bar follows the pending load.
    void Update() override;
    bool OutcomeDecided() const override { return outcome != Outcome::None; }

    // Read-only views for the console and the tests.
    int GetCurrentLevel() const { return currentLevel; }
    int GetCurrentPlayer() const { return currentPlayer; }
    int GetFinishCount() const { return FinishCount; }
    bool GetIsTimerEnabled() const { return isTimerEnabled; }
    int GetRewardamount() const { return Rewardamount; }
    float GetTimePerct() const { return TimePerct; }
    int GetRewardCoins() const { return rewardCoins; }
    const std::string& GetTime() const { return time; }
    engine::SceneObject* GetPlayerMain() const { return PlayerMain.Get(); }
    engine::SceneObject* GetFXAudioSource() const { return FX_AudioSource.Get(); }

    // The current level's record, or null when the level number has none.
    const Level_Data* CurrentLevelData() const;

private:
    // Set-up.
    void InitializeGame();
    void InitializeLevel();
    void InitializeAudio(engine::SceneObject* obj, const std::string& name);
    void SpawnPlayers();
    void SetPlayerPosition(engine::SceneObject* Player, engine::SceneObject* Position);
    void DeactivatePlayer(int PlayerIndex, bool isActive);
    void ActivatePlayer(int PlayerIndex);
    void SwitchControls();
    void ActivateLevel();
    void ActivateFinishPoint();

    // Timer, check and result.
    void GameTimer();
    void SetGameOverReason(int reasonIndex);
    void DisableAudio();
    void GiveRewards();
    int CalculateRewardAmount(int index);
    // Sets TimePerct, the share of the limit still left, and returns it in whole percent.
    int TimeShare();
    // The band that pays for the time left: the last one in list order holding its share; null when none does.
    const Reward_Data* MatchingBand();
    void ShowRewardCoins();
    void RaiseUnlockedLevel();
    engine::Routine OnLevelStatus();
    void UpdateLevel();
    void PlayResultSound(const engine::AudioClip& clip);
    void HideHealthBar();
    void LogMissingLevel() const;

    // Navigation: one asynchronous load per routine, the loading screen up while it runs.
    engine::Routine LoadWithBar(std::string scene);
    engine::Routine LevelStart();
    engine::Routine LevelStartNEXT();
    engine::Routine LevelStartHOME();
};
