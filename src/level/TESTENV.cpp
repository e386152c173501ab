/*
 * Hides the player and the HUD, then lets a button press move the player to a start place and show
 * both. StartAt reuses the player reference found by Start.
 */
#include "level/TESTENV.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

void TESTENV::Start() {
    platform::Input::SetPointerVisible(true);
    player = engine::Engine::FindFirst<kit::PlayerController>();
    if (kit::PlayerController* p = player.Get())
        p->sceneObject()->SetActive(false);
    else
        engine::Debug::LogError("No player controller in the test stage !");
    engine::SetActive(fpsUI, false);
}

void TESTENV::level1() { StartAt(1); }
void TESTENV::level2() { StartAt(2); }
void TESTENV::level3() { StartAt(3); }
void TESTENV::level4() { StartAt(0); }

// place must be 0 or more, as only its upper end is compared with the list. With three entries,
// place 3 logs an error and the panel stays open.
void TESTENV::StartAt(int place) {
    // A missing place leaves everything hidden rather than starting the player somewhere made up.
    engine::SceneObject* spot =
        place < static_cast<int>(spwanpostion.size()) ? spwanpostion[static_cast<size_t>(place)].Get() : nullptr;
    if (!spot) {
        engine::Debug::LogError("Start place " + std::to_string(place) + " has not been assigned in the inspector !");
        return;
    }
    engine::SetActive(PSELECPANEL, false);
    if (kit::PlayerController* p = player.Get()) {
        // Moved before it is activated, so the player's first active frame is already at the spot.
        p->sceneObject()->SetPosition(spot->GetPosition());
        p->sceneObject()->SetActive(true);
    }
    engine::SetActive(fpsUI, true);
}
