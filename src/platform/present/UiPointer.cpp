#include "platform/present/UiPointer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/present/ModalStack.h"
#include "platform/present/ScreenLayout.h"

namespace present {
namespace {

engine::Ref<engine::Button> hovered;
engine::Ref<engine::Button> held;

bool Inside(const engine::CanvasRect& r, float x, float y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

}  // namespace

void UiPointer::ResetForNewProcess() {
    hovered = nullptr;
    held = nullptr;
}

GroupState GroupStateOf(const engine::SceneObject* object) {
    GroupState state;
    for (const engine::SceneObject* o = object; o; o = o->parent()) {
        if (auto* g = o->GetComponent<engine::CanvasGroup>(); g && g->enabled()) {
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return state;
}

engine::Button* UiPointer::ButtonAt(float x, float y) {
    // With a modal layer up only the top one is there for the pointer: what lies under it, the HUD
    // included, is skipped as if it were not drawn.
    const engine::ModalLayer* top = ModalStack::Top();
    const auto& objects = engine::Engine::Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        engine::SceneObject* o = *it;
        if (!o->activeInTree() || o->destroyed()) continue;
        engine::Button* button = o->GetComponent<engine::Button>();
        engine::Image* image = o->GetComponent<engine::Image>();
        if (!button && !image) continue;
        if (ModalStack::GoingAway(o) || (top && ModalStack::LayerOf(o) != top)) continue;
        // Where it is drawn: a dialog sliding in is hit where the slide has got it to, a HUD button
        // at the screen's edge where it is anchored.
        const ScreenLayout& screen = ScreenLayout::Current();
        const bool overButton = button && button->enabled() && Inside(screen.Place(o, button->ScreenRect()), x, y);
        const bool overImage = image && image->enabled() && Inside(screen.Place(o, image->ScreenRect()), x, y);
        if (!overButton && !overImage) continue;
        const GroupState group = GroupStateOf(o);
        if (!group.blocksRaycasts || group.alpha <= 0.0f) continue;
        // An image the player cannot see (a cleared fade) does not catch the pointer.
        if (!overButton && image->color.a <= 0.01f) continue;
        if (!overButton) return nullptr;
        return group.interactable ? button : nullptr;
    }
    return nullptr;
}

void UiPointer::Step(const platform::PointerState& pointer) {
    engine::Button* under = pointer.present ? ButtonAt(pointer.x, pointer.y) : nullptr;
    if (under && !under->interactable) under = nullptr;
    hovered = under;
    if (pointer.pressed) held = under;
    if (pointer.released) {
        engine::Button* was = held.Get();
        held = nullptr;
        if (was && was == under) was->Press();
    }
    if (!pointer.down && !pointer.released) held = nullptr;
}

engine::Button* UiPointer::Hovered() { return hovered.Get(); }
engine::Button* UiPointer::Held() { return held.Get(); }

}  // namespace present
