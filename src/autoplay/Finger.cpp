#include "autoplay/Finger.h"

#include "platform/engine/SceneObject.h"

namespace autoplay {

Finger::Result Finger::Tap(const Screen& screen, float x, float y, const std::function<void()>& before) {
    const SeenWidget* top = screen.TopAt(x, y);
    if (!top) return Result::Nothing;
    engine::SceneObject* o = top->object.Get();
    engine::Button* button = nullptr;
    for (; o && !button; o = o->parent()) button = o->GetComponent<engine::Button>();
    if (!button) return Result::Covered;
    if (!top->interactable || !button->interactable) return Result::Greyed;
    if (before) before();
    return button->Press().ok ? Result::Pressed : Result::Greyed;
}

namespace {

// The button a tap at a point would reach: the top widget there or the button it is drawn on.
const engine::SceneObject* Reached(const Screen& screen, float x, float y) {
    const SeenWidget* top = screen.TopAt(x, y);
    for (const engine::SceneObject* o = top ? top->object.Get() : nullptr; o; o = o->parent())
        if (o->GetComponent<engine::Button>()) return o;
    return nullptr;
}

}  // namespace

Finger::Result Finger::TapOn(const Screen& screen, const SeenWidget& widget, const std::function<void()>& before) {
    const engine::CanvasRect& r = widget.rect;
    const engine::SceneObject* target = widget.object.Get();
    // Rings of points from the middle to near the edges.
    constexpr float kSteps[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
    for (float fy : kSteps)
        for (float fx : kSteps) {
            const float x = r.x + r.width * fx, y = r.y + r.height * fy;
            if (target && Reached(screen, x, y) == target) return Tap(screen, x, y, before);
        }
    return Tap(screen, r.x + r.width / 2, r.y + r.height / 2, before);
}

}  // namespace autoplay
