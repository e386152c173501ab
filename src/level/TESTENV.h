#pragma once
// The test stage's starter: the player and the HUD stay hidden until one of
// the four buttons of PSELECPANEL puts the player at one of four start places
// (its position, not its rotation) and shows them again.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Handle.h"
#include "platform/kit/PlayerController.h"

class TESTENV : public engine::Component {  // spelled as the game has it: docs/glossary.md
private:
    engine::Ref<kit::PlayerController> player;  // the first player controller in the scene

public:
    std::vector<engine::Ref<engine::SceneObject>> spwanpostion;  // entries 0-3 are the start places
    engine::Ref<engine::SceneObject> PSELECPANEL;
    engine::Ref<engine::SceneObject> fpsUI;

    static constexpr int kStartPlaces = 4;

    void Start() override;
    void level1();  // start place 1
    void level2();  // 2
    void level3();  // 3
    void level4();  // 0

    kit::PlayerController* GetPlayer() const { return player.Get(); }

private:
    void StartAt(int place);
};
