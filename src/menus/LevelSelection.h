#pragma once
// The level map: level buttons on two pages, the levels not yet reached
// locked, a ring on the chosen level, and the next scene loaded behind a
// loading screen. Progress comes from the stored "Currentlevel"; the chosen
// level goes into the shared game state for the scenes that follow.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Widgets.h"
#include "state/Scenes.h"

class LevelSelection : public engine::Component {
public:
    engine::Ref<engine::SceneObject> NextPanel;      // second page of level buttons
    engine::Ref<engine::SceneObject> PreviousPenel;  // first page; spelled as the game has it: docs/glossary.md
    engine::Ref<engine::SceneObject> leftbtn;        // back to the first page
    engine::Ref<engine::SceneObject> Rightbtn;       // on to the second page
    std::vector<engine::Ref<engine::SceneObject>> locks;  // lock mark of level button i
    std::vector<engine::Ref<engine::SceneObject>> Ring;   // highlight of level i + 1
    Scenes PreviousScene = Scenes::SplashScreen;  // back button and back key
    Scenes NextScene = Scenes::SplashScreen;      // play button
    bool Locked = false;     // true: levels open by progress; false: the first PlayableLevels are open
    int PlayableLevels = 6;  // levels that can be opened at all
    engine::Ref<engine::SceneObject> LoadingScreen;
    engine::Ref<engine::Slider> FillBar;
    std::vector<engine::Ref<engine::Button>> LevelButtons;  // button i opens level i + 1

    void Start() override;
    void Update() override;

    // Public operations (buttons and the console reach them by name).
    void PlayLevel(int level);
    // Begins loading NextScene behind the loading screen; a second press while it loads adds nothing.
    void Start_fun();
    void showNextpanel();
    void showPreviousPanel();
    void BackBtn();
    void ShowAds(int id);
    void LevelsInit();
    void InitializeGame();

    bool Loading() const { return async != nullptr; }

private:
    engine::Routine LevelStart();
    void SetOpen(size_t index, bool open);

    std::shared_ptr<engine::SceneLoading> async;  // the load the play button started
};
