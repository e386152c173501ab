/*
 * Sets time and audio running on start, and initializes the game state unless that is already
 * done.
 */
#include "menus/SceneInitializer.h"

#include "platform/engine/Audio.h"
#include "platform/engine/Time.h"
#include "state/GameInitializer.h"
#include "state/GameManager.h"

void SceneInitializer::Start() {
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetPaused(false);
    if (!GameManager::Instance().Initialized) InitializeGameState();
}
