#include "autoplay/Finger.h"

#include "platform/engine/GameObject.h"

namespace autoplay {

Finger::Result Finger::Tap(const Screen& screen, float x, float y, const std::function<void()>& before) {
    const SeenWidget* top = screen.TopAt(x, y);
    if (!top) return Result::Nothing;
    engine::GameObject* o = top->object.Get();
    engine::Button* button = nullptr;
    for (; o && !button; o = o->parent()) button = o->GetComponent<engine::Button>();
    if (!button) return Result::Covered;
    if (!top->interactable || !button->interactable) return Result::Greyed;
    if (before) before();
    return button->Press().ok ? Result::Pressed : Result::Greyed;
}

Finger::Result Finger::TapOn(const Screen& screen, const SeenWidget& widget, const std::function<void()>& before) {
    return Tap(screen, widget.rect.x + widget.rect.width / 2, widget.rect.y + widget.rect.height / 2, before);
}

}  // namespace autoplay
