#include "app/WindowActions.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"

namespace app {
namespace {

constexpr const char* kPause = "GameController.PauseGame";
constexpr const char* kResume = "GameController.ResumeGame";

bool InLevel() { return engine::Engine::FindTagged("GameController") != nullptr; }

// Presses the first shown, pressable button of these names, as a tap on it would; false if none is shown.
bool PressShown(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        engine::SceneObject* o = engine::Engine::Find(name);
        engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (button && button->enabled() && button->interactable) {
            button->Press();
            return true;
        }
    }
    return false;
}

// The HUD's own switch when it shows one, so the game hears of it as of a tap.
void SwitchAutoFire() {
    if (!PressShown({"autoshot", "notautoshot"})) kit::Weapon::autoFire = !kit::Weapon::autoFire;
}

}  // namespace

void PauseForFocusLoss() {
    if (InLevel() && engine::Time::timeScale() > 0 && engine::Operations::Has(kPause))
        engine::Operations::Call(kPause, {});
}

void ApplyWindowActions(platform::InputFrame& in) {
    if (in.pause) {
        // The level's own pause and resume buttons where they are shown, so their dialog comes and goes with them.
        const bool paused = engine::Time::timeScale() == 0;
        if (InLevel() && paused && !PressShown({"ResumeButton"}) && engine::Operations::Has(kResume))
            engine::Operations::Call(kResume, {});
        else if (InLevel() && !paused && !PressShown({"PauseButton"}) && engine::Operations::Has(kPause))
            engine::Operations::Call(kPause, {});
        else if (!InLevel())
            in.backKey = true;
    }
    if (in.autoFireToggle && InLevel()) SwitchAutoFire();
    if (in.weaponNumber > 0) {
        auto* player = engine::Engine::FindFirst<kit::PlayerController>();
        auto* weapons = player ? player->sceneObject()->GetComponentInChildren<kit::WeaponRack>() : nullptr;
        if (weapons) weapons->SelectWeapon(in.weaponNumber - 1);
    }
}

}  // namespace app
