#include "platform/present/Focus.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/present/ModalStack.h"
#include "platform/present/UiPointer.h"

namespace present {
namespace {

engine::Ref<engine::Button> focused;

struct Point {
    float x = 0, y = 0;
};
Point Centre(const engine::Button* b) {
    const engine::CanvasRect r = b->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The layer's default button, else the first button the scene made: a menu makes its main one first (PLAY).
engine::Button* Initial() {
    if (engine::ModalLayer* top = ModalStack::Top())
        if (engine::Button* d = top->defaultButton.Get(); d && Focus::Focusable(d)) return d;
    for (engine::SceneObject* o : engine::Engine::Objects())
        if (engine::Button* b = o->GetComponent<engine::Button>(); b && Focus::Focusable(b)) return b;
    return nullptr;
}

// Whether two rectangles share some of the axis across the way of the move: one lies straight that way.
bool InLine(const engine::CanvasRect& a, const engine::CanvasRect& b, int dx) {
    return dx != 0 ? a.y < b.y + b.height && b.y < a.y + a.height : a.x < b.x + b.width && b.x < a.x + a.width;
}

// The nearest button the way of (dx, dy): one straight that way first, else counting a step aside twice
// as far as one ahead; null if none lies that way.
engine::Button* Toward(const engine::Button* from, int dx, int dy) {
    constexpr float kAside = 1e5f;  // any button straight that way comes before every one off to the side
    const Point c = Centre(from);
    const engine::CanvasRect own = from->ScreenRect();
    engine::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::SceneObject* o : engine::Engine::Objects()) {
        engine::Button* b = o->GetComponent<engine::Button>();
        if (!b || b == from || !Focus::Focusable(b)) continue;
        const Point d = Centre(b);
        const float ahead = (d.x - c.x) * static_cast<float>(dx) + (d.y - c.y) * static_cast<float>(dy);
        const float aside = std::fabs((d.x - c.x) * static_cast<float>(dy) - (d.y - c.y) * static_cast<float>(dx));
        if (ahead <= 1) continue;
        const float score = InLine(own, b->ScreenRect(), dx) ? ahead : kAside + ahead + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

}  // namespace

void Focus::ResetForNewProcess() { focused = nullptr; }

bool Focus::Focusable(const engine::Button* button) {
    if (!button || !button->enabled() || !button->interactable) return false;
    const engine::SceneObject* o = button->sceneObject();
    if (!o->activeInTree() || ModalStack::GoingAway(o) || !ModalStack::TakesInput(o) || ModalStack::InHud(o))
        return false;
    const GroupState group = GroupStateOf(o);
    return group.interactable && group.blocksRaycasts && group.alpha > 0.0f;
}

void Focus::Step(platform::InputFrame& in) {
    if (!in.padInHand) return;  // kept for when the pad is picked up again
    engine::Button* f = focused.Get();
    if (!Focusable(f)) f = Initial();  // a layer opened or closed, or the button went
    if (f && (in.focusX != 0 || in.focusY != 0)) {
        // One axis at a time, the one pushed further: a diagonal D-pad press goes up or down.
        const int dx = in.focusY != 0 ? 0 : in.focusX, dy = in.focusY;
        if (engine::Button* next = Toward(f, dx, dy)) f = next;
    }
    focused = f;
    if (f && in.confirm) {
        in.confirm = false;  // pressed here, not again as the layer's default
        f->Press();
    }
}

engine::Button* Focus::Shown() {
    if (!platform::Input::Current().padInHand) return nullptr;
    engine::Button* f = focused.Get();
    return Focusable(f) ? f : nullptr;
}

}  // namespace present
