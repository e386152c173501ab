#include "content/Content.h"

#include "content/CutSceneScene.h"
#include "content/GamePlayScene.h"
#include "content/LevelSelectionScene.h"
#include "content/MainMenuScene.h"
#include "content/PlayerSelectionScene.h"
#include "content/SplashScene.h"
#include "content/TestStageScene.h"
#include "menus/SceneInitializer.h"
#include "platform/present/SoundCaptions.h"
#include "platform/engine/Engine.h"
#include "state/Scenes.h"

namespace content {

void RegisterAllScenes() {
    // What the window's captions say for the sounds that matter; a zombie's name its side.
    present::SoundCaptions::Describe("zombie_bite", "ZOMBIE BITES", true);
    present::SoundCaptions::Describe("zombie_groan", "ZOMBIE GROANS", true);
    present::SoundCaptions::Describe("pickup_health", "HEALTH PICKED UP", false);
    present::SoundCaptions::Describe("reload", "RELOADING", false);
    present::SoundCaptions::Describe("bgm_zombietown_theme", "MUSIC: THE ZOMBIE TOWN THEME", false);
    present::SoundCaptions::Describe("bgm_night_wind", "MUSIC: NIGHT WIND", false);
    // Scenes not built yet hold only the start-up step every menu scene runs,
    // so every scene name can be loaded and a run opened in any of them starts alike.
    for (Scenes s : kAllScenes)
        engine::Engine::RegisterScene(std::string(SceneName(s)), [] {
            engine::Engine::CreateObject("SceneInitializer")->AddComponent<SceneInitializer>();
        });
    RegisterSplashScene();
    RegisterMainMenuScene();
    RegisterLevelSelectionScene();
    RegisterPlayerSelectionScene();
    RegisterCutSceneScene();
    RegisterGamePlayScene();
    RegisterTestStageScene();
}

}  // namespace content
