#include "app/WindowActions.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/PlayerWeapons.h"
#include "platform/kit/WeaponBehavior.h"

namespace app {
namespace {

constexpr const char* kPause = "GameController.PauseGame";
constexpr const char* kResume = "GameController.ResumeGame";

bool InLevel() { return engine::Engine::FindWithTag("GameController") != nullptr; }

// The HUD's own switch when it shows one, so the game hears of it as of a tap.
void SwitchAutoFire() {
    for (const char* name : {"autoshot", "notautoshot"}) {
        engine::GameObject* o = engine::Engine::Find(name);
        engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (button && button->interactable) {
            button->Press();
            return;
        }
    }
    kit::WeaponBehavior::autoFire = !kit::WeaponBehavior::autoFire;
}

}  // namespace

void PauseForFocusLoss() {
    if (InLevel() && engine::Time::timeScale() > 0 && engine::Operations::Has(kPause))
        engine::Operations::Call(kPause, {});
}

void ApplyWindowActions(platform::InputFrame& in) {
    if (in.pause) {
        const bool paused = engine::Time::timeScale() == 0;
        if (InLevel() && paused && engine::Operations::Has(kResume)) engine::Operations::Call(kResume, {});
        else if (InLevel() && !paused && engine::Operations::Has(kPause)) engine::Operations::Call(kPause, {});
        else in.backKey = true;
    }
    if (in.autoFireToggle && InLevel()) SwitchAutoFire();
    if (in.weaponNumber > 0) {
        auto* player = engine::Engine::FindObjectOfType<kit::FPSPlayer>();
        auto* weapons = player ? player->gameObject()->GetComponentInChildren<kit::PlayerWeapons>() : nullptr;
        if (weapons) weapons->SelectWeapon(in.weaponNumber - 1);
    }
}

}  // namespace app
