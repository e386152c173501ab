/*
 * Initializes the game state if needed, then loads NextScene from a routine after WaitTime
 * seconds.
 */
#include "menus/SplashScreen.h"

#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "state/GameInitializer.h"
#include "state/GameManager.h"

void SplashScreen::Start() {
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetPaused(false);
    if (!GameManager::Instance().Initialized) InitializeGame();
    // Started last, so the state is ready before the next scene can load, even with no wait.
    StartRoutine(StartGame());
}

void SplashScreen::InitializeGame() { InitializeGameState(); }

engine::Routine SplashScreen::StartGame() {
    co_await engine::WaitForSeconds(WaitTime);
    engine::Engine::LoadScene(std::string(SceneName(NextScene)));
}
