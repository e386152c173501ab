#include "app/WindowActions.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"
#include "platform/present/ModalStack.h"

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

// The level's own pause button where it is shown (its dialog opens with it, over a tutorial panel too),
// else the bare operation. Refused over a result, a loading screen or an ad.
void Pause() {
    if (!present::ModalStack::PauseAllowed()) return;
    if (!PressShown({"PauseButton"}) && engine::Operations::Has(kPause)) engine::Operations::Call(kPause, {});
}

bool Pressable(engine::Button* button) {
    return button && button->enabled() && button->interactable && button->sceneObject()->activeInTree() &&
           !button->sceneObject()->destroyed();
}

// The back key: the top dialog's back button; over a result or an ad nothing; in play a pause or,
// paused without a dialog, the resume; in the menus the back key itself.
void Back(platform::InputFrame& in) {
    if (engine::ModalLayer* top = present::ModalStack::Top(); top && top->kind != engine::ModalLayer::Kind::Guide) {
        engine::Button* back = top->backButton.Get();
        if (top->kind == engine::ModalLayer::Kind::Dialog && Pressable(back)) back->Press();
        return;
    }
    if (!InLevel()) {
        in.backKey = true;
        return;
    }
    if (engine::Time::timeScale() > 0) return Pause();
    if (!PressShown({"ResumeButton"}) && engine::Operations::Has(kResume)) engine::Operations::Call(kResume, {});
}

}  // namespace

void PauseForFocusLoss() {
    if (InLevel() && engine::Time::timeScale() > 0) Pause();
}

void ApplyWindowActions(platform::InputFrame& in) {
    if (in.confirm)
        if (engine::ModalLayer* top = present::ModalStack::Top(); top && Pressable(top->defaultButton.Get()))
            top->defaultButton.Get()->Press();  // as a tap on it: its dialog may close with it
    if (in.pause) Back(in);
    if (in.padStart && InLevel()) Back(in);  // Start pauses, and over the pause resumes
    // The HUD's switch: out of reach under a dialog.
    if (in.autoFireToggle && InLevel() && !present::ModalStack::Top()) SwitchAutoFire();
    if (in.weaponNumber > 0) {
        auto* player = engine::Engine::FindFirst<kit::PlayerController>();
        auto* weapons = player ? player->sceneObject()->GetComponentInChildren<kit::WeaponRack>() : nullptr;
        if (weapons) weapons->SelectWeapon(in.weaponNumber - 1);
    }
}

}  // namespace app
