#include "autoplay/ScreenView.h"

#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/kit/CameraRig.h"

namespace autoplay {

using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kDegToRad = 0.0174532925f;
constexpr float kNear = 0.2f;
// A ray that stops this much short of a shape's centre has met the shape's own surface, not cover.
constexpr float kSurfaceAllowance = 0.6f;

// What a component is, told by its exact type: one look at the type for each
// component, instead of a cast per kind (the screen is read many times a second).
enum class Part { Other, Text, Image, Slider, Button, Shape, Group, Camera };

Part PartOf(const engine::Component& c) {
    const std::type_info* t = &typeid(c);
    if (t == &typeid(engine::Text)) return Part::Text;
    if (t == &typeid(engine::Image)) return Part::Image;
    if (t == &typeid(engine::Slider)) return Part::Slider;
    if (t == &typeid(engine::Button)) return Part::Button;
    if (t == &typeid(engine::Shape)) return Part::Shape;
    if (t == &typeid(engine::CanvasGroup)) return Part::Group;
    if (t == &typeid(kit::CameraRig)) return Part::Camera;
    return Part::Other;
}

float GroupAlpha(const SceneObject* o, bool& interactable) {
    float alpha = 1;
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (PartOf(*c) == Part::Group) {
                const auto* g = static_cast<const engine::CanvasGroup*>(c.get());
                alpha *= g->alpha;
                interactable = interactable && g->interactable;
            }
    return alpha;
}

const SceneObject* RootOf(const SceneObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

const engine::Text* TextOn(const SceneObject* o) {
    for (const auto& c : o->components())
        if (PartOf(*c) == Part::Text && c->enabled()) return static_cast<const engine::Text*>(c.get());
    return nullptr;
}

// The object's widgets, in component order; its shape and camera noted for the 3D pass.
void Read(Screen& out, SceneObject* o, std::vector<std::pair<SceneObject*, const engine::Shape*>>& shapes,
          const SceneObject*& eye) {
    const engine::Button* button = nullptr;
    for (const auto& c : o->components()) {
        const Part part = PartOf(*c);
        if (part == Part::Button && c->enabled()) button = static_cast<const engine::Button*>(c.get());
        if (part == Part::Shape) shapes.emplace_back(o, static_cast<const engine::Shape*>(c.get()));
        if (part == Part::Camera && !eye) eye = o;
    }
    const engine::Text* caption = button ? TextOn(o) : nullptr;
    // A caption may sit on a child of its button; it is the button's all the same.
    if (button && !caption)
        for (const SceneObject* child : o->children())
            if (child->activeInTree() && (caption = TextOn(child))) break;
    bool groupInteractable = true, measured = false;
    for (const auto& c : o->components()) {
        if (!c->enabled()) continue;
        SeenWidget w;
        switch (PartOf(*c)) {
            case Part::Button: {
                const auto* b = static_cast<const engine::Button*>(c.get());
                w.kind = SeenWidget::Kind::Button;
                w.rect = b->rect;
                w.color = b->color;
                w.text = caption ? std::string_view(caption->text) : std::string_view();
                break;
            }
            case Part::Text: {
                if (button) continue;  // drawn as the button's caption
                const auto* t = static_cast<const engine::Text*>(c.get());
                w.kind = SeenWidget::Kind::Text;
                w.rect = t->rect;
                w.color = t->color;
                w.text = t->text;
                break;
            }
            case Part::Image: {
                const auto* i = static_cast<const engine::Image*>(c.get());
                w.kind = SeenWidget::Kind::Image;
                w.rect = i->rect;
                w.color = i->color;
                w.fill = i->fillAmount();
                break;
            }
            case Part::Slider: {
                const auto* sl = static_cast<const engine::Slider*>(c.get());
                w.kind = SeenWidget::Kind::Slider;
                w.rect = sl->rect;
                const float range = sl->maxValue - sl->minValue;
                w.fill = range > 0 ? (sl->value() - sl->minValue) / range : 0;
                break;
            }
            default:
                continue;
        }
        if (!measured) {
            measured = true;
            if (GroupAlpha(o, groupInteractable) <= 0.01f) return;
        }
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
    const SceneObject* eye = nullptr;
    static thread_local std::vector<std::pair<SceneObject*, const engine::Shape*>> shapes;
    static thread_local std::vector<SceneObject*> overlays;
    shapes.clear();
    overlays.clear();
    for (SceneObject* o : engine::Engine::Objects()) {
        if (!o->activeInTree() || o->destroyed()) continue;
        // What survives scene loads (the ad layer's panels, the notification toast) is drawn over the scene.
        if (o->keptAcrossScenes()) overlays.push_back(o);
        else Read(out, o, shapes, eye);
    }
    for (SceneObject* o : overlays) Read(out, o, shapes, eye);
    if (!eye) return;
    out.camera = true;
    const Vec3 at = eye->GetPosition();
    const engine::Quat toView = eye->GetRotation().Inverse();
    const SceneObject* viewer = RootOf(eye);
    const float focal = engine::kCanvasHeight / 2 / std::tan(kFieldOfView / 2 * kDegToRad);
    const float halfWidth = engine::kCanvasWidth / 2, halfHeight = engine::kCanvasHeight / 2;
    for (const auto& [o, shape] : shapes) {
        if (!shape->visible || !shape->enabled() || !attend(*shape)) continue;
        if (RootOf(o) == viewer) continue;  // the viewer's own body and gun
        const Vec3 centre = o->GetPosition();
        const Vec3 v = toView.Rotate(centre - at);
        if (v.z < kNear) continue;
        const float x = halfWidth + focal * v.x / v.z, y = halfHeight - focal * v.y / v.z;
        if (x < 0 || x >= engine::kCanvasWidth || y < 0 || y >= engine::kCanvasHeight) continue;
        const float distance = v.Length();
        const Vec3 toCentre = centre - at;
        auto hit = engine::Physics::Raycast(at, toCentre, distance, viewer);
        if (hit && hit->distance < distance - kSurfaceAllowance && RootOf(hit->sceneObject) != RootOf(o)) continue;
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
