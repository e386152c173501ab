#pragma once
// The first scene's component: time and audio back to normal, the shared
// state and the save record made to exist, then the next scene after a wait.
#include "platform/engine/Component.h"
#include "state/Scenes.h"

class SplashScreen : public engine::Component {
public:
    Scenes NextScene = Scenes::MainMenu;
    float WaitTime = 0.0f;

    void Start() override;
    void InitializeGame();
    engine::Routine StartGame();
};
