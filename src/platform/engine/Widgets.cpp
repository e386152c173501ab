#include "platform/engine/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"

namespace engine {

CanvasRect Widget::ScreenRect() const {
    CanvasRect shown = rect;
    // Offsets of the UI objects above it count (a slide moves its panel); a 3D object's place
    // does not, nor does a heads-up display's root, which its mode places in the level.
    for (const SceneObject* o = sceneObject(); o && !o->GetComponent<Shape>(); o = o->parent()) {
        if (o->GetComponent<HudLayer>()) break;
        shown.x += o->position.value().x;
        shown.y -= o->position.value().y;
    }
    return shown;
}

namespace {
uint64_t modalShowings = 0;
}  // namespace

void ModalLayer::OnEnable() { shownOrder_ = ++modalShowings; }
void ModalLayer::ResetForNewProcess() { modalShowings = 0; }

void Image::SetFillAmount(float value) { fill_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

void Slider::SetValue(float v) {
    if (!std::isfinite(v)) v = minValue;
    value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

OpResult Button::Press() {
    if (!interactable) return OpResult::Fail("not interactable");
    // Copied first: hiding the button's own dialog must not cut the list short.
    const auto toggles = setsActive;
    for (const auto& [object, active] : toggles) SetActive(object, active);
    if (operation.empty()) return OpResult::Ok();
    const std::string op = operation;
    const std::vector<OpValue> args = arguments;
    return Operations::CallFrom(sceneObject(), op, args);
}

}  // namespace engine
