#include "platform/engine/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace engine {

void Image::SetFillAmount(float value) { fill_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

void Slider::SetValue(float v) {
    if (!std::isfinite(v)) v = minValue;
    value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

OpResult Button::Press() {
    if (!interactable) return OpResult::Fail("not interactable");
    // Copies: the press may destroy this button (a scene switch) or rebind it.
    const std::vector<Ref<GameObject>> toShow = show, toHide = hide;
    for (const Ref<GameObject>& o : toHide) SetActive(o, false);
    for (const Ref<GameObject>& o : toShow) SetActive(o, true);
    if (operation.empty()) return OpResult::Ok();
    const std::string op = operation;
    const std::vector<OpValue> args = arguments;
    return Operations::CallFrom(gameObject(), op, args);
}

}  // namespace engine
