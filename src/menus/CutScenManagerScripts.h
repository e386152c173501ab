#pragma once
// Lets the cut-scene run 52 seconds of real time, or until skip, then shows
// the loading panel and loads "GamePlay".
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

class CutScenManagerScripts : public engine::Component {  // spelled as the game has it: docs/glossary.md
public:
    static constexpr double kCutSceneSeconds = 52.0;

    engine::Ref<engine::SceneObject> LoadingPanel;

    void Start() override;
    void skip();  // bound to the skip button
    engine::Routine wait();
};
