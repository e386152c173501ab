// The level controller's opening step: the chosen level, the in-game UI reset,
// the characters, the objectives.
#include "level/GameController.h"

#include <cstdint>
#include <functional>
#include <string>

#include "ads/Mediation.h"
#include "level/LevelClock.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/PlayerController.h"
#include "platform/text/Texts.h"
#include "state/GameInitializer.h"
#include "state/GameManager.h"

using engine::Debug;
using engine::SceneObject;

namespace {

std::string Str(int value) { return std::to_string(value); }

// Alpha alone would only hide the panel; turning off interaction and raycast blocking as well
// keeps an invisible panel from catching touches. A character without a panel is skipped.
void SetControls(const Player_Attributes& player, bool visible) {
    if (engine::CanvasGroup* group = player.PlayerControls.Get()) {
        group->alpha = visible ? 1.0f : 0.0f;
        group->interactable = visible;
        group->blocksRaycasts = visible;
    }
}

}  // namespace

// Levels are numbered from 1, so level 3 is Levels[2]. Null means the number has no record, and
// callers must check for it. The pointer leads into Levels and lasts only as long as that vector
// isn't changed.
const Level_Data* GameController::CurrentLevelData() const {
    if (currentLevel < 1 || currentLevel > static_cast<int>(Levels.size())) return nullptr;
    return &Levels[static_cast<size_t>(currentLevel - 1)];
}

void GameController::LogMissingLevel() const {
    Debug::LogError("Level->" + Str(currentLevel) + " has not been assigned in the inspector !");
}

// The order matters: the level number is taken first because the later steps look up their record
// by it, InitializeLevel switches all characters off before SpawnPlayers switches one on, and
// ActivateLevel sets LevelTime before the timer starts.
void GameController::Start() {
    GameManager& gm = GameManager::Instance();
    playerController = engine::Engine::FindFirst<kit::PlayerController>();
    gm.GameStatus.reset();
    engine::Time::SetTimeScale(1);
    engine::AudioListener::SetPaused(false);
    // The main menu's banner would stay over the HUD; the menu shows it again.
    if (Mediation* ads = Mediation::Instance()) ads->HideBanner();
    // Both numbers count from 1 here, as the menus do. currentPlayer changes meaning later, in
    // SwitchPlayer.
    currentLevel = StartLevel = gm.CurrentLevel;
    currentPlayer = StartPlayer = gm.CurrentPlayer;

    // Without a record for the chosen level there is nothing to set up: the
    // UI is still reset and the sound source made, so the scene stays usable.
    const Level_Data* L = CurrentLevelData();
    if (!L) LogMissingLevel();
    isTimerEnabled = L && L->isTimeBased;
    if (isTimerEnabled && LevelClock::LimitSeconds(*L) <= 0) {
        // A count-down from nothing would never reach its end; play the level untimed.
        Debug::LogError("Time limit of Level->" + Str(currentLevel) + " has not been set in the inspector !");
        isTimerEnabled = false;
    }
    SetActive(Game_Elements.Timer, isTimerEnabled);

    // Skipped once the game manager is marked initialized, while InitializeLevel runs on every
    // start.
    if (!gm.Initialized) InitializeGame();
    InitializeLevel();
    InitializeAudio(sceneObject(), "FX_AudioSource");
    // InitializeAudio returns nothing, so the object it made is fetched by the name it was given.
    FX_AudioSource = engine::Engine::Find("FX_AudioSource");
    if (!L) return;
    SpawnPlayers();
    ActivateLevel();
    // Without the check, an empty list would reach ShowInstruction and log a second error, after
    // the one from InitializeLevel.
    if (!L->Objectives.empty()) ActivateFinishPoint();
    if (isTimerEnabled) Repeat([this] { GameTimer(); }, 0, 1.0);
}

// Relies on Start having looked up playerController already; without one the health bar is left as
// it is.
void GameController::InitializeGame() {
    InitializeGameState();
    if (kit::PlayerController* player = playerController.Get())
        if (SceneObject* bar = player->HealthBarObject()) bar->SetActive(true);
}

// Brings the scene to a known state: dialogs closed, progress bar empty, characters off, finish
// points hidden, items at their spawn points. Setup mistakes are logged and don't stop the reset.
// The part before the level record is read runs even when there is none.
void GameController::InitializeLevel() {
    engine::Time::SetTimeScale(1);
    const Game_Dialogues& ui = Game_Elements;
    for (const auto* dialog : {&ui.LevelComplete, &ui.FinalComplete, &ui.LevelFailed, &ui.GameExit, &ui.LoadingScreen,
                               &ui.PauseMenu, &ui.HelpScreen})
        SetActive(*dialog, false);
    if (engine::Slider* fill = ui.FillBar.Get()) fill->SetValue(0);
    // The switch is class-wide and outlives a retry: show the button that matches it.
    SetActive(ui.autoshot, !kit::Weapon::autoFire);
    // The two buttons get opposite values, so one of them is shown at a time.
    SetActive(ui.notautoshot, kit::Weapon::autoFire);

    // Every character starts off with its controls hidden; SpawnPlayers later turns on the one to
    // be played.
    for (const Player_Attributes& player : Players) {
        SetActive(player.PlayerObject, false);
        SetControls(player, false);
    }
    if (Players.empty()) Debug::LogError("No Players have been assigned in the inspector !");

    const Level_Data* L = CurrentLevelData();
    if (!L) return;
    if (!L->Objectives.empty()) {
        for (size_t i = 0; i < L->Objectives.size(); ++i) {
            const Objectives_Info& objective = L->Objectives[i];
            SetActive(objective.FinishPoint, false);
            // Only an instruction that is present but empty is warned about; an absent one passes
            // quietly and later clears the label.
            if (objective.Instruction && objective.Instruction->empty())
                Debug::LogWarning("Please write insctruction for Level->" + Str(GameManager::Instance().CurrentLevel) +
                                  " Objective->" + std::to_string(i + 1) + " in the inspector !");
        }
    } else {
        Debug::LogError("No Objectives have been defined in the inspector !");
    }
    // Items go through the same placement as characters, so a missing item or spawn point is
    // logged there and the rest are still placed.
    for (const ItemSpawner& item : L->Items) SetPlayerPosition(item.Item.Get(), item.SpawnPoint.Get());
    if (L->GiveReward && L->RewardLevels.empty()) Debug::LogError("No Rewards have been defined in the inspector !");
}

void GameController::InitializeAudio(SceneObject* /*obj*/, const std::string& name) {
    AudioSource_Parent = engine::Engine::Find("SFXController");
    SceneObject* parent = AudioSource_Parent.Get();
    if (!parent)
        Debug::LogError("No object named SFXController in the scene ! The effect sounds play from the scene origin.");
    // Created with or without a parent, so Start's lookup by name has an object to find.
    SceneObject* source = engine::Engine::CreateObject(name);
    if (parent) {
        // Takes the parent's place first, then attaches, so the effects are heard from the
        // SFXController's position.
        source->SetPosition(parent->GetPosition());
        source->SetRotation(parent->GetRotation());
        source->SetParent(parent, true);
    }
    source->AddComponent<engine::AudioSource>()->priority = 128;
}

// Moves any object, items as well as characters, to a spawn point's position and rotation. If
// either is null nothing moves, and the warning names whichever one exists.
void GameController::SetPlayerPosition(SceneObject* Player, SceneObject* Position) {
    if (!Player || !Position) {
        if (Player)
            Debug::LogWarning("Spawn point for " + Player->name + " has not been assigned in the inspector !");
        else if (Position)
            Debug::LogWarning("Object for spawn point " + Position->name + " has not been assigned in the inspector !");
        else
            Debug::LogWarning("Object and spawn point have not been assigned in the inspector !");
        return;
    }
    Player->SetPosition(Position->GetPosition());
    Player->SetRotation(Position->GetRotation());
}

// Places and activates the character to play, then places the secondary ones. With three
// characters, SessionStatus 1 and currentPlayer 2, chosen is 1 and Players[1] plays. With
// currentPlayer 5, chosen is 4, an error is logged and the primary character plays. In any other
// session status the primary plays whatever the choice.
void GameController::SpawnPlayers() {
    const Level_Data* L = CurrentLevelData();
    if (!L) return;
    const PlayerSpawn& P = L->PrimaryPlayer;
    const int64_t n = static_cast<int64_t>(Players.size());
    // Must be read before SwitchPlayer runs, which overwrites currentPlayer with an index counted
    // from 0.
    const int64_t chosen = static_cast<int64_t>(currentPlayer) - 1;  // 64 bits: no overflow at the int limits

    if (n <= 0) return;
    // A number the level has no character for (the menus count from 1) would
    // leave the level without anyone to play it, a level that can never end:
    // the configured primary character plays instead.
    const bool sessionChoice = GameManager::Instance().SessionStatus == 1;
    const bool chosenExists = chosen >= 0 && chosen < n;
    if (chosen >= n || (sessionChoice && chosen < 0))
        Debug::LogError("Player->" + Str(currentPlayer) + " has not been assigned in the inspector !");
    if (P.PlayerIndex < 0 || P.PlayerIndex >= n) {
        Debug::LogError("Player at Index->" + Str(P.PlayerIndex) + " has not been assigned in the inspector !");
    } else {
        const int index = sessionChoice && chosenExists ? static_cast<int>(chosen) : P.PlayerIndex;
        // Whichever character plays, it starts at the primary spawn point.
        SetPlayerPosition(Players[static_cast<size_t>(index)].PlayerObject.Get(), P.SpawnPoint.Get());
        SwitchPlayer(index, true);
    }
    if (!L->EnableSecondarySpawns) return;
    if (L->SecondaryPlayers.empty()) {
        Debug::LogWarning("You have not specified any secondary players for Level->" + Str(currentLevel));
        return;
    }
    // Secondary characters are only moved to their places here, not activated. A bad entry is
    // logged and the loop goes on with the next.
    for (const PlayerSpawn& S : L->SecondaryPlayers) {
        if (S.PlayerIndex == P.PlayerIndex)
            Debug::LogError("Secondary player at Index->" + Str(S.PlayerIndex) + " already specified as primary !");
        else if (S.PlayerIndex < 0 || S.PlayerIndex >= n)
            Debug::LogError("Player at Index->" + Str(S.PlayerIndex) + " has not been assigned in the inspector !");
        else
            SetPlayerPosition(Players[static_cast<size_t>(S.PlayerIndex)].PlayerObject.Get(), S.SpawnPoint.Get());
    }
}

// Makes another character the played one. An index outside Players is refused before anything
// changes, which ActivatePlayer relies on because it indexes without a check.
void GameController::SwitchPlayer(int PlayerIndex, bool isActive) {
    if (PlayerIndex < 0 || PlayerIndex >= static_cast<int64_t>(Players.size())) {
        Debug::LogError("Player at index-> " + Str(PlayerIndex) + " does not exist !");
        return;
    }
    // Has to come first: it switches off PlayerMain, which still means the previous character
    // until ActivatePlayer replaces it.
    DeactivatePlayer(PlayerIndex, isActive);
    // From here on currentPlayer is an index into Players counted from 0, no longer the menu's
    // number counted from 1. SwitchControls compares against it in this form.
    currentPlayer = PlayerIndex;
    SwitchControls();
    ActivatePlayer(PlayerIndex);
}

void GameController::DeactivatePlayer(int /*PlayerIndex*/, bool isActive) {
    // Switching without activation leaves the previous character standing in the level.
    if (isActive) SetActive(PlayerMain, false);
}

void GameController::ActivatePlayer(int PlayerIndex) {
    PlayerMain = Players[static_cast<size_t>(PlayerIndex)].PlayerObject;
    SetActive(PlayerMain, true);
}

// Shows the controls of the current character and hides all others. It switches the current
// character's object on but never switches another off; that is left to DeactivatePlayer.
void GameController::SwitchControls() {
    for (size_t k = 0; k < Players.size(); ++k) {
        const bool current = static_cast<int>(k) == currentPlayer;
        if (current) SetActive(Players[k].PlayerObject, true);
        SetControls(Players[k], current);
    }
}

// Keeps the chosen level's object and destroys those of all other levels with their primary spawn
// points. With no matching level it would destroy every one, so Start calls it only after finding
// a record.
void GameController::ActivateLevel() {
    for (size_t k = 0; k < Levels.size(); ++k) {
        Level_Data& level = Levels[k];
        if (static_cast<int>(k) == currentLevel - 1) {
            SetActive(level.LevelObject, true);
        } else {
            engine::Engine::Destroy(level.PrimaryPlayer.SpawnPoint.Get());
            engine::Engine::Destroy(level.LevelObject.Get());
        }
    }
    const Level_Data* L = CurrentLevelData();
    GameManager& gm = GameManager::Instance();
    // Level 3 therefore has 5 tasks, even if its list holds another number of objectives.
    gm.Objectives = gm.CurrentLevel + 2;  // tasks follow the level number, not the objective list
    ObjectivesLeft = gm.Objectives;
    LevelTime = L ? LevelClock::LimitSeconds(*L) : 0.0f;
}

// Steps to the next finish point on each call, with ShowInstruction advancing FinishCount. With
// two objectives, the first call shows point 0 and the count becomes 1, the second hides 0 and
// shows 1, the third hides 1 and leaves the count at 2.
void GameController::ActivateFinishPoint() {
    const Level_Data* L = CurrentLevelData();
    if (!L) return;
    const auto& objectives = L->Objectives;
    // Ignores indexes outside the list, so callers needn't check them.
    auto show = [&objectives](int i, bool active) {
        if (i >= 0 && i < static_cast<int>(objectives.size())) SetActive(objectives[static_cast<size_t>(i)].FinishPoint, active);
    };
    if (FinishCount == 0) {
        show(0, true);
        ShowInstruction();
    } else if (FinishCount == static_cast<int>(objectives.size())) {
        show(FinishCount - 1, false);
    } else {
        show(FinishCount - 1, false);
        show(FinishCount, true);
        ShowInstruction();
    }
}

// Writes the current objective's text and then counts it as shown. The early returns leave
// FinishCount alone, so a failed call doesn't skip an objective.
void GameController::ShowInstruction() {
    const Level_Data* L = CurrentLevelData();
    if (!L) {
        LogMissingLevel();
        return;
    }
    if (FinishCount < 0 || FinishCount >= static_cast<int>(L->Objectives.size())) {
        Debug::LogError("Objective->" + Str(FinishCount + 1) + " has not been defined for Level->" + Str(currentLevel) +
                        " in the inspector !");
        return;
    }
    if (engine::Text* label = Game_Elements.InstructionText.Get()) {
        const Objectives_Info& objective = L->Objectives[static_cast<size_t>(FinishCount)];
        std::string words = objective.Instruction.value_or(std::string());
        // Without a key or without words the plain text is used, which may be empty and so wipes
        // the previous instruction. Otherwise the key goes along with the English words.
        if (objective.InstructionKey.empty() || words.empty()) label->text = std::move(words);
        else platform::Texts::SetWithEnglish(*label, objective.InstructionKey, words);
    }
    // Outside the label check on purpose of the sequence: the finish points must advance even in a
    // scene with no instruction label.
    ++FinishCount;
}
