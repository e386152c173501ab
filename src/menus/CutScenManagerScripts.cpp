/*
 * Loads the gameplay scene after a timed wait or on skip.
 */
#include "menus/CutScenManagerScripts.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

void CutScenManagerScripts::Start() { StartRoutine(wait()); }

engine::Routine CutScenManagerScripts::wait() {
    // Real time ignores the time scale, so a scale of 0 cannot stall the cut-scene.
    co_await engine::WaitForSecondsRealtime(kCutSceneSeconds);
    engine::SetActive(LoadingPanel, true);
    engine::Engine::LoadScene("GamePlay");
}

void CutScenManagerScripts::skip() {
    engine::SetActive(LoadingPanel, true);
    engine::Engine::LoadScene("GamePlay");
}
