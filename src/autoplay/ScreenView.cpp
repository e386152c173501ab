#include "autoplay/ScreenView.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/kit/CameraControl.h"

namespace autoplay {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kDegToRad = 0.0174532925f;
constexpr float kNear = 0.2f;
// A ray that stops this much short of a shape's centre has met the shape's own surface, not cover.
constexpr float kSurfaceAllowance = 0.6f;

float GroupAlpha(const GameObject* o, bool& interactable) {
    float alpha = 1;
    for (; o; o = o->parent())
        if (const auto* g = o->GetComponent<engine::CanvasGroup>()) {
            alpha *= g->alpha;
            interactable = interactable && g->interactable;
        }
    return alpha;
}

const GameObject* RootOf(const GameObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

void AddWidgets(Screen& out, GameObject* o) {
    bool groupInteractable = true;
    bool measured = false;
    float alpha = 1;
    auto visible = [&] {
        if (!measured) {
            alpha = GroupAlpha(o, groupInteractable);
            measured = true;
        }
        return alpha > 0.01f;
    };
    const engine::Button* button = o->GetComponent<engine::Button>();
    const engine::Text* caption = o->GetComponent<engine::Text>();
    // A caption may sit on a child of its button; it is the button's all the same.
    if (button && !caption)
        for (const GameObject* child : o->children())
            if (child->activeInHierarchy() && (caption = child->GetComponent<engine::Text>())) break;
    for (const auto& c : o->components()) {
        if (!c->enabled()) continue;
        SeenWidget w;
        if (const auto* b = dynamic_cast<const engine::Button*>(c.get())) {
            w.kind = SeenWidget::Kind::Button;
            w.rect = b->rect;
            w.color = b->color;
            w.text = caption ? std::string_view(caption->text) : std::string_view();
        } else if (const auto* t = dynamic_cast<const engine::Text*>(c.get())) {
            if (button) continue;  // drawn as the button's caption
            w.kind = SeenWidget::Kind::Text;
            w.rect = t->rect;
            w.color = t->color;
            w.text = t->text;
        } else if (const auto* i = dynamic_cast<const engine::Image*>(c.get())) {
            w.kind = SeenWidget::Kind::Image;
            w.rect = i->rect;
            w.color = i->color;
            w.fill = i->fillAmount();
        } else if (const auto* s = dynamic_cast<const engine::Slider*>(c.get())) {
            w.kind = SeenWidget::Kind::Slider;
            w.rect = s->rect;
            const float range = s->maxValue - s->minValue;
            w.fill = range > 0 ? (s->value() - s->minValue) / range : 0;
        } else {
            continue;
        }
        if (!visible()) return;
        w.interactable = groupInteractable && (!button || button->interactable);
        w.object = o;
        out.widgets.push_back(w);
    }
}

}  // namespace

bool Screen::Shows(std::string_view text) const {
    for (const SeenWidget& w : widgets)
        if ((w.kind == SeenWidget::Kind::Text || w.kind == SeenWidget::Kind::Button) && w.text == text) return true;
    return false;
}

const SeenWidget* Screen::Button(std::string_view caption) const {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->kind == SeenWidget::Kind::Button && it->text == caption) return &*it;
    return nullptr;
}

const SeenWidget* Screen::TopAt(float x, float y) const {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->Contains(x, y)) return &*it;
    return nullptr;
}

void ScreenView::Look(Screen& out, const Attention& attend) {
    out.widgets.clear();
    out.shapes.clear();
    out.camera = false;
    const GameObject* eye = nullptr;
    // What survives scene loads (the ad layer's panels, the notification toast) is drawn over the scene.
    for (const bool overlay : {false, true})
        for (GameObject* o : engine::Engine::Objects()) {
            if (!o->activeInHierarchy() || o->destroyed() || o->dontDestroyOnLoad() != overlay) continue;
            AddWidgets(out, o);
            if (!eye && o->GetComponent<kit::CameraControl>()) eye = o;
        }
    if (!eye) return;
    out.camera = true;
    const Vec3 at = eye->GetPosition();
    const engine::Quat toView = eye->GetRotation().Inverse();
    const GameObject* viewer = RootOf(eye);
    const float focal = engine::kCanvasHeight / 2 / std::tan(kFieldOfView / 2 * kDegToRad);
    const float halfWidth = engine::kCanvasWidth / 2, halfHeight = engine::kCanvasHeight / 2;
    for (GameObject* o : engine::Engine::Objects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        const auto* shape = o->GetComponent<engine::Shape>();
        if (!shape || !shape->visible || !shape->enabled() || !attend(*shape)) continue;
        if (RootOf(o) == viewer) continue;  // the viewer's own body and gun
        const Vec3 centre = o->GetPosition();
        const Vec3 v = toView.Rotate(centre - at);
        if (v.z < kNear) continue;
        const float x = halfWidth + focal * v.x / v.z, y = halfHeight - focal * v.y / v.z;
        if (x < 0 || x >= engine::kCanvasWidth || y < 0 || y >= engine::kCanvasHeight) continue;
        const float distance = v.Length();
        const Vec3 toCentre = centre - at;
        auto hit = engine::Physics::Raycast(at, toCentre, distance, viewer);
        if (hit && hit->distance < distance - kSurfaceAllowance && RootOf(hit->gameObject) != RootOf(o)) continue;
        SeenShape s;
        s.kind = shape->kind;
        s.color = shape->color;
        s.size = shape->size;
        s.x = x;
        s.y = y;
        const float extent = std::max(shape->size.x, std::max(shape->size.y, shape->size.z));
        s.radius = focal * extent / 2 / v.z;
        s.distance = distance;
        s.view = v;
        s.height = toCentre.y;
        out.shapes.push_back(s);
    }
}

}  // namespace autoplay
