/*
 * Runs the level map: Start prepares the stored progress and resets the pause state, then
 * LevelsInit opens or locks the buttons. PlayLevel records the chosen level in the shared
 * GameManager, and Start_fun loads the next scene in the background while Update feeds the load's
 * progress to the bar. PlayLevel has to come before Start_fun, since the load itself carries no
 * level number.
 */
#include "menus/LevelSelection.h"

#include <string>

#include "platform/device/Device.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "state/GameInitializer.h"
#include "state/GameManager.h"
#include "state/PrefKeys.h"

using platform::Preferences;

void LevelSelection::Start() {
    // Vlis serves as the first-visit mark: once it exists, Currentlevel is left alone here and
    // earlier progress survives.
    if (!Preferences::HasKey(PrefKeys::Vlis)) {
        platform::PreferenceBatch firstVisit;  // both keys or neither: a crash between must not skip level 1's unlock
        engine::Debug::Log(std::to_string(Preferences::GetInt(PrefKeys::Vlis)));
        Preferences::SetInt(PrefKeys::Vlis, 1);
        engine::Debug::Log(std::to_string(Preferences::GetInt(PrefKeys::Vlis)));
        Preferences::SetInt(PrefKeys::Currentlevel, 1);
    }
    engine::Debug::Log("valu is " + std::to_string(Preferences::GetInt(PrefKeys::Currentlevel)));
    if (engine::Slider* bar = FillBar.Get()) bar->SetValue(0);
    // Time scale and audio pause belong to the engine, not to the scene, so a pause left by a
    // level would otherwise carry over.
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetPaused(false);
    engine::SetActive(LoadingScreen, false);
    if (!GameManager::Instance().Initialized) InitializeGame();
    LevelsInit();
}

void LevelSelection::Update() {
    if (platform::Device::Platform() == platform::PlatformKind::Android && platform::Input::GetBackKeyDown())
        engine::Engine::LoadScene(SceneName(PreviousScene));
    // Progress from 0.9 on is drawn as full: 0.6 shows as 0.6, 0.92 as 1.
    if (engine::Slider* bar = FillBar.Get(); bar && async)
        bar->SetValue(async->progress() >= 0.9f ? 1.0f : async->progress());
}

void LevelSelection::InitializeGame() { InitializeGameState(); }

void LevelSelection::SetOpen(size_t index, bool open) {
    if (engine::Button* button = LevelButtons[index].Get()) button->interactable = open;
    // locks may be shorter than LevelButtons; the button's own state is already set by then, and
    // just its mark is skipped.
    if (index >= locks.size()) {
        engine::Debug::LogError("Lock of Level->" + std::to_string(index + 1) + " has not been assigned in the inspector !");
        return;
    }
    engine::SetActive(locks[index], !open);
}

void LevelSelection::LevelsInit() {
    // With Locked set, PlayableLevels 6 and 3 stored, buttons 0 to 2 open; with 9 stored, 0 to 5
    // do, as the playable count still caps progress.
    const int64_t unlocked = Preferences::GetInt(PrefKeys::Currentlevel);
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        const auto k = static_cast<int64_t>(i);
        // Locked: open by progress as well as by the playable count; otherwise by the count alone.
        SetOpen(i, k < PlayableLevels && (!Locked || k < unlocked));
    }
}

void LevelSelection::PlayLevel(int level) {
    GameManager& gm = GameManager::Instance();
    gm.CurrentLevel = level;
    gm.SessionStatus = 1;
    // Levels count from 1 and rings from 0, so level 3 lights Ring[2] and switches the others off.
    // A level without a ring leaves them all dark.
    for (size_t i = 0; i < Ring.size(); ++i)
        engine::SetActive(Ring[i], static_cast<int64_t>(i) == static_cast<int64_t>(level) - 1);
}

void LevelSelection::Start_fun() {
    // Nothing in this class clears async once it is set, so one map starts a single load.
    if (async) return;
    engine::Debug::Log("Current Level is:" + std::to_string(GameManager::Instance().CurrentLevel));
    engine::SetActive(LoadingScreen, true);
    StartRoutine(LevelStart());
}

engine::Routine LevelSelection::LevelStart() {
    async = engine::Engine::LoadSceneInBackground(SceneName(NextScene));
    engine::SetActive(LoadingScreen, true);
    co_await engine::WaitForLoad(async);
}

void LevelSelection::showNextpanel() {
    engine::SetActive(NextPanel, true);
    engine::SetActive(leftbtn, true);
    engine::SetActive(Rightbtn, false);
    engine::SetActive(PreviousPenel, false);
}

void LevelSelection::showPreviousPanel() {
    engine::SetActive(PreviousPenel, true);
    engine::SetActive(Rightbtn, true);
    engine::SetActive(leftbtn, false);
    engine::SetActive(NextPanel, false);
}

void LevelSelection::BackBtn() { engine::Engine::LoadScene(SceneName(PreviousScene)); }

void LevelSelection::ShowAds(int /*id*/) {}
