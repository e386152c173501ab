#include "content/Content.h"

#include "content/CutSceneScene.h"
#include "content/GameData.h"
#include "content/GamePlayScene.h"
#include "content/LevelSelectionScene.h"
#include "content/MainMenuScene.h"
#include "content/PlayerSelectionScene.h"
#include "content/SplashScene.h"
#include "content/TestStageScene.h"
#include "menus/SceneInitializer.h"
#include "platform/present/SoundCaptions.h"
#include "platform/engine/Engine.h"
#include "platform/text/Texts.h"
#include "state/Scenes.h"

namespace content {

void RegisterAllScenes() {
    // The words on screen are the data's: a look-up before the game has read its data reads it.
    platform::Texts::SetLoader([] { LoadedGameData(); });
    // What the window's captions say for the sounds that matter; a zombie's name its side.
    present::SoundCaptions::Describe("zombie_bite", "caption.zombie_bite", true);
    present::SoundCaptions::Describe("zombie_groan", "caption.zombie_groan", true);
    present::SoundCaptions::Describe("pickup_health", "caption.pickup_health", false);
    present::SoundCaptions::Describe("reload", "caption.reload", false);
    present::SoundCaptions::Describe("bgm_zombietown_theme", "caption.bgm_zombietown_theme", false);
    present::SoundCaptions::Describe("bgm_night_wind", "caption.bgm_night_wind", false);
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
