// The level controller's timer, level check and result: counting a timed level
// down, deciding after every reported event whether the level goes on, is won
// or is lost, and playing the result up to the frozen game behind the dialog.
#include <climits>
#include <string>

#include "combat/CoinBalance.h"
#include "combat/Saturating.h"
#include "level/GameController.h"
#include "level/LevelClock.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kit/PlayerController.h"
#include "platform/text/Texts.h"
#include "platform/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/PrefKeys.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

using engine::Debug;
using engine::SceneObject;

namespace {

std::string Str(int value) { return std::to_string(value); }

}  // namespace

// One tick takes one second off LevelTime, rewrites the clock label and then looks at the new
// value, so the tick that brings 1 down to 0 is also the one that reports the loss.
void GameController::GameTimer() {
    if (TimerPaused) return;
    GameManager& gm = GameManager::Instance();
    // The clock stands still once the level is lost or no objective is left, which keeps LevelTime
    // at the value TimeShare later turns into the reward percentage.
    if (LevelTime >= 0 && !gm.IsLost() && gm.Objectives >= 1) LevelTime -= 1;

    // The label is built from whole seconds: 125 gives minutes 2 and seconds 5.
    const int whole = LevelClock::Truncate(LevelTime);
    minutes = whole / 60;
    seconds = whole - minutes * 60;
    time = LevelClock::TwoDigits(minutes) + ":" + LevelClock::TwoDigits(seconds);
    if (engine::Text* label = Game_Elements.Timer_txt.Get()) label->text = time;

    // From 15 seconds down to 1 the label is red and the count-down sound is on; 0 is left out
    // because the branch below ends the level there.
    if (LevelTime > 0 && LevelTime <= 15) {
        if (engine::Text* label = Game_Elements.Timer_txt.Get()) label->color = engine::Color::Red();
        SetActive(SFX_Elements.CountDown, true);
        // With every objective done there is nothing left to hurry for, so the sound just switched
        // on goes off again in the same tick.
        if (gm.Objectives <= 0) SetActive(SFX_Elements.CountDown, false);
    } else if (LevelTime == 0 && !gm.IsLost() && gm.Objectives >= 1) {
        SetActive(SFX_Elements.CountDown, false);
        gm.GameLoose(TimeOutReason);
    }
}

// Sorts a reported event into three cases: objectives remain and the next one is shown, none
// remain and the level is won, or the player has lost. The last two start OnLevelStatus, which
// ends the level.
void GameController::OnLevelCheck(int reasonIndex) {
    GameManager& gm = GameManager::Instance();
    // A decided level stays decided: without this return a later report could pay the rewards
    // again or start a second result routine.
    if (OutcomeDecided()) {
        Debug::Log("Level->" + Str(currentLevel) + " is already " + (outcome == Outcome::Lost ? "lost" : "won") +
                   ": the level check asked for now changes nothing.");
        return;
    }
    ObjectivesLeft = gm.Objectives;
    // No record, no level: nothing to win or lose, and above all no save written.
    const Level_Data* L = CurrentLevelData();
    if (!L) {
        LogMissingLevel();
        return;
    }
    // Shared by the running and the won case, so finishing the last objective also goes through
    // ActivateFinishPoint.
    auto nextObjective = [this, L] {
        if (!L->Objectives.empty())
            ActivateFinishPoint();
        else
            Debug::LogWarning("No Objectives have been defined in the inspector !");
    };
    const bool lost = gm.IsLost();

    if (gm.Objectives >= 1 && !lost) {
        nextObjective();
    } else if (gm.Objectives == 0) {
        // Set ahead of the calls below, so a check that arrives while they run already returns at
        // the top.
        outcome = Outcome::Won;
        nextObjective();
        // Rewards come before the labels, because ShowRewardCoins prints the total that
        // GiveRewards adds up.
        if (L->GiveReward) GiveRewards();
        ShowRewardCoins();
        // The music loops stop first, so that the result sound is not played over them.
        DisableAudio();
        PlayResultSound(SFX_Elements.LevelCompleteSFX);
        StartRoutine(OnLevelStatus());
    } else if (lost) {
        outcome = Outcome::Lost;
        HideHealthBar();
        DisableAudio();
        // The index only matters for levels that explain their loss; otherwise the reason panel is
        // left untouched.
        if (ReasonBased) SetGameOverReason(reasonIndex);
        PlayResultSound(SFX_Elements.LevelFailedSFX);
        StartRoutine(OnLevelStatus());
    }
}

void GameController::HideHealthBar() {
    if (kit::PlayerController* player = playerController.Get())
        if (SceneObject* bar = player->HealthBarObject()) bar->SetActive(false);
}

void GameController::PlayResultSound(const engine::AudioClip& clip) {
    SceneObject* holder = FX_AudioSource.Get();
    if (engine::AudioSource* source = holder ? holder->GetComponent<engine::AudioSource>() : nullptr)
        source->PlayOnce(clip);
}

// Valid indexes run from 0 to the size of States less one. Any other is logged and leaves the
// panel as it was, while the loss itself still takes its course.
void GameController::SetGameOverReason(int reasonIndex) {
    if (reasonIndex < 0 || reasonIndex >= static_cast<int>(States.size())) {
        Debug::LogError("Game over reason for index " + Str(reasonIndex) + " does not exist !");
        return;
    }
    const GameOver& state = States[static_cast<size_t>(reasonIndex)];
    SetActive(Game_Elements.ReasonObject, true);
    if (engine::Image* logo = Game_Elements.GameOverLogo.Get()) logo->sprite = state.Icon;
    if (engine::Text* text = Game_Elements.GameOverText.Get()) {
        // An entry without a key shows its Reason text as written; one with a key goes through the
        // text table, with Reason handed over as the English wording.
        if (state.ReasonKey.empty()) text->text = state.Reason;
        else platform::Texts::SetWithEnglish(*text, state.ReasonKey, state.Reason);
    }
}

void GameController::DisableAudio() {
    for (const auto& loop : SFX_Elements.BGMusicLoops) SetActive(loop, false);
}

// Walks the entries of the matching band by position and asks CalculateRewardAmount for each
// amount. Both pick the band from the same LevelTime, and in both the last match wins, so type and
// amount belong to the same entry.
void GameController::GiveRewards() {
    const Level_Data* L = CurrentLevelData();
    if (!L) return;
    // The band the time left falls in says how many rewards there are.
    const Reward_Data* band = MatchingBand();
    if (!band) {
        Debug::Log("No reward band holds " + Str(LevelClock::Truncate(TimePerct)) + " % of the time left on Level->" +
                   Str(currentLevel) + ": no reward.");
        return;
    }
    if (band->RewardInfo.empty()) {
        Debug::LogError("No rewards have been defined in the inspector !");
        return;
    }
    const size_t count = band->RewardInfo.size();
    for (size_t i = 0; i < count; ++i) {
        const RewardTypes type = band->RewardInfo[i].RewardType;
        const auto typeName = RewardTypeName(type);
        // A type without a name is passed over before its amount is worked out, so Rewardamount
        // keeps its previous value.
        if (!typeName) continue;
        const int index = static_cast<int>(i);
        Rewardamount = CalculateRewardAmount(index);
        Debug::Log("Reward # " + Str(index) + "-> " + Str(Rewardamount) + " " + std::string(*typeName));
        if (type != RewardTypes::Coins) continue;  // other rewards are only told
        // A negative amount would take coins from the player; it is skipped, and the remaining
        // rewards are still handled.
        if (Rewardamount < 0) {
            Debug::LogError("Coins reward at Index->" + Str(index) + " of Level->" + Str(currentLevel) +
                            " is negative; nothing is paid. Check it in the inspector !");
            continue;
        }
        CoinBalance::Add(Rewardamount);
        // Running total for the result dialog, kept apart from the player's balance; several coin
        // rewards in one band add up here.
        rewardCoins = SaturatingAdd(rewardCoins, Rewardamount);
    }
}

void GameController::ShowRewardCoins() {
    for (const auto& label : Game_Elements.RewardCoinsTexts)
        if (engine::Text* text = label.Get()) text->text = Str(rewardCoins);
}

// With 45 of 120 seconds left, TimePerct becomes 37.5 and the result is 37. Bands are compared
// with the whole number, so a share between two whole percents cannot fall into a gap between
// them.
int GameController::TimeShare() {
    const Level_Data* L = CurrentLevelData();
    const float limit = L ? LevelClock::LimitSeconds(*L) : 0.0f;
    // A level without a limit has lost none of it: full marks, never a division by zero.
    TimePerct = limit > 0 ? LevelTime / limit * 100.0f : 100.0f;
    return LevelClock::Truncate(TimePerct);
}

// Both ends of a band belong to it: with bands 0 to 50 and 50 to 100, a share of 50 gets the
// second. The pointer leads into the level's own record, so it must not outlive that record.
const Reward_Data* GameController::MatchingBand() {
    const Level_Data* L = CurrentLevelData();
    if (!L) return nullptr;
    const int p = TimeShare();
    const Reward_Data* found = nullptr;
    for (const Reward_Data& B : L->RewardLevels)
        if (B.MinTime <= p && p <= B.MaxTime) found = &B;  // later bands overwrite earlier ones
    return found;
}

// The reward field carries the result, so when no band holds the share, or the matching ones lack
// this index, the amount found by an earlier call comes back.
int GameController::CalculateRewardAmount(int index) {
    const Level_Data* L = CurrentLevelData();
    if (!L) return reward;
    const int p = TimeShare();
    for (size_t k = 0; k < L->RewardLevels.size(); ++k) {
        const Reward_Data& B = L->RewardLevels[k];
        // The same inclusive test as in MatchingBand; change both together, or the number of
        // rewards and their amounts may come from different bands.
        if (B.MinTime > p || p > B.MaxTime) continue;
        if (index < 0 || index >= static_cast<int>(B.RewardInfo.size())) {
            Debug::LogError("Reward at Index->" + Str(index) + " has not been defined for Reward band->" +
                            Str(static_cast<int>(k)) + " of Level->" + Str(currentLevel) + " in the inspector !");
            continue;
        }
        reward = B.RewardInfo[static_cast<size_t>(index)].RewardAmount;  // later bands overwrite earlier ones
    }
    return reward;
}

// Moves the saved progress on by one: with the counter at 5, winning level 5 stores 6, while
// winning level 3 again stores nothing.
void GameController::UpdateLevel() {
    SaveData* save = SaveData::Instance.get();
    if (!save) {
        Debug::LogError("No save record is loaded; the progress of Level->" + Str(currentLevel) + " was not saved !");
        return;
    }
    int32_t* counter = save->ModeLevel();
    if (!counter) return;
    // Only the last unlocked level moves the counter on; a level played again
    // (or a second result of the same win) writes nothing.
    if (*counter != currentLevel) return;
    *counter += 1;
    SaveLoad::SaveProgress();
}

// Level selection shows "Currentlevel" levels unlocked; only winning the last of them opens the next,
// and the last playable level has no next.
void GameController::RaiseUnlockedLevel() {
    if (currentLevel == PlayableLevels) return;
    const int unlocked = platform::Preferences::GetInt(PrefKeys::Currentlevel);
    // With 7 levels unlocked, winning level 7 stores 8 and winning level 4 changes nothing. The
    // INT_MAX test keeps the addition below from overflowing.
    if (GameManager::Instance().CurrentLevel != unlocked || unlocked == INT_MAX) return;
    platform::Preferences::SetInt(PrefKeys::Currentlevel, unlocked + 1);
    Debug::Log("here us =" + Str(platform::Preferences::GetInt(PrefKeys::Currentlevel)));
}

// Plays out the result in a fixed order: stop the timer, save a win, wait the configured delay,
// open the dialog, wait two more seconds, freeze the game.
engine::Routine GameController::OnLevelStatus() {
    CancelCalls();
    GameManager::Instance().PauseTimer();
    SetActive(SFX_Elements.CountDown, false);
    // Read once before the first wait, so the delay and the dialog chosen after it follow the same
    // result.
    const bool lost = GameManager::Instance().IsLost();
    if (lost) {
        co_await engine::WaitForSeconds(GameLooseDelay);
    } else {
        // The unlock goes with the save: leaving during the win delay must not keep one and lose the other.
        UpdateLevel();
        RaiseUnlockedLevel();
        co_await engine::WaitForSeconds(GameWinDelay);
    }

    if (lost) {
        SetActive(Game_Elements.LevelFailed, true);
        Debug::Log("loos up here");
        co_await engine::WaitForSeconds(2.0);
    } else {
        // The last playable level has no successor, so it gets its own closing dialog.
        if (currentLevel == PlayableLevels) {
            SetActive(Game_Elements.FinalComplete, true);
        } else {
            SetActive(Game_Elements.LevelComplete, true);
        }
        co_await engine::WaitForSeconds(2.0);
    }
    // Has to come last: the waits above count game seconds and would never end at a time scale of
    // 0.
    engine::Time::SetTimeScale(0);
}
