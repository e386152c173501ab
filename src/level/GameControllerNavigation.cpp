// The level controller's buttons: pause and resume, retry, next level, home,
// shop, the automatic-fire switch, and the loading bar that follows the load
// they start.
//
// Retry, Next level and Home each ask for their target scene once, through the
// asynchronous load of their loading routine: the loading screen is up and the
// bar follows that load until the scene changes. A second press, or another
// button, while the load is pending is ignored by the engine, so exactly one
// switch happens.
#include <string>

#include "ads/Mediation.h"
#include "combat/GamePlayManager.h"
#include "level/GameController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"
#include "state/GameManager.h"

namespace {

void ShowHealthBar(const engine::Ref<kit::PlayerController>& player, bool visible) {
    if (kit::PlayerController* p = player.Get())
        if (engine::SceneObject* bar = p->HealthBarObject()) bar->SetActive(visible);
}

}  // namespace

void GameController::PauseGame() {
    engine::Time::SetTimeScale(0);
    engine::AudioListener::SetPaused(true);
    ShowHealthBar(playerController, false);
    if (Mediation* m = Mediation::Require("GameController.PauseGame")) m->ShowInterstitial();
}

void GameController::ResumeGame() {
    engine::Time::SetTimeScale(1);
    engine::AudioListener::SetPaused(false);
    ShowHealthBar(playerController, true);
}

void GameController::RetryLevel() {
    SetActive(Game_Elements.LoadingScreen, true);
    if (GamePlayManager* mode = GamePlayManager::instance.Get()) mode->RandomInt = GameManager::RandomintForRetry;
    engine::Debug::Log("random" + std::to_string(GameManager::RandomintForRetry));
    GameManager::isretry = true;
    StartRoutine(LevelStart());
}

void GameController::NextLevel() {
    if (currentLevel == PlayableLevels) return;
    GameManager& gm = GameManager::Instance();
    if (gm.CurrentLevel < PlayableLevels) ++gm.CurrentLevel;  // never past the last playable level
    SetActive(Game_Elements.LoadingScreen, true);
    StartRoutine(LevelStartNEXT());
}

void GameController::MainMenu() {
    SetActive(Game_Elements.LoadingScreen, true);
    StartRoutine(LevelStartHOME());
    if (Mediation* m = Mediation::Require("GameController.MainMenu")) m->ShowInterstitial();
}

void GameController::shopscene() { engine::Engine::LoadScene(std::string(SceneName(Scenes::PlayerSelection))); }

void GameController::autoshoting() {
    if (auto* camera = engine::Engine::FindFirst<kit::CameraRig>(); camera && camera->thirdPersonActive())
        camera->SetThirdPerson(false);
    kit::Weapon::autoFire = true;
    SetActive(Game_Elements.notautoshot, true);
    SetActive(Game_Elements.autoshot, false);
}

void GameController::noauto() {
    kit::Weapon::autoFire = false;
    SetActive(Game_Elements.autoshot, true);
    SetActive(Game_Elements.notautoshot, false);
}

void GameController::Update() {
    const engine::SceneLoading* load = async.get();
    if (!load) return;
    engine::Slider* bar = Game_Elements.FillBar.Get();
    if (!bar) return;
    const float progress = load->progress();
    bar->SetValue(progress >= 0.9f ? 1.0f : progress);
}

engine::Routine GameController::LoadWithBar(std::string scene) {
    async = engine::Engine::LoadSceneInBackground(scene);
    SetActive(Game_Elements.LoadingScreen, true);
    co_await engine::WaitForLoad(async);
}

engine::Routine GameController::LevelStart() { return LoadWithBar(std::string(SceneName(NextScene))); }

engine::Routine GameController::LevelStartNEXT() { return LoadWithBar("PlayerSelection"); }

engine::Routine GameController::LevelStartHOME() { return LoadWithBar(std::string(SceneName(PreviousScene))); }
