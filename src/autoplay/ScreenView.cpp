#include "autoplay/ScreenView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <typeinfo>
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

const SceneObject* RootOf(const SceneObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

const engine::Text* TextOn(const SceneObject* o) {
    for (const auto& c : o->components())
        if (PartOf(*c) == Part::Text && c->enabled()) return static_cast<const engine::Text*>(c.get());
    return nullptr;
}

// What a look needs of the scene's make-up, worked out again only when the
// engine's structure revision moves (objects made or removed, components
// added, parents changed): which objects draw widgets or carry the camera,
// their parts in component order and the canvas groups over them, and every
// shape with its object and that object's root, in drawing order. Flags,
// values and poses are read afresh at every look.
struct Drawn {
    SceneObject* object = nullptr;
    uint32_t partsBegin = 0, partsEnd = 0;    // into Layout::parts
    uint32_t groupsBegin = 0, groupsEnd = 0;  // into Layout::groups: the object's own first, then up
};

struct PartRef {
    Part part;
    const engine::Component* component;
};

struct ShapeRef {
    const SceneObject* object;
    const SceneObject* root;
    const engine::Shape* shape;
};

struct Layout {
    uint64_t revision = 0;
    std::vector<Drawn> scene;     // in creation order
    std::vector<Drawn> overlays;  // what survives scene loads, drawn over the scene
    std::vector<PartRef> parts;
    std::vector<const engine::CanvasGroup*> groups;
    std::vector<ShapeRef> shapes;  // the scene's in creation order, then the overlays'
    std::vector<ShapeRef> overlayShapes;

    void Refresh() {
        const uint64_t now = engine::Engine::StructureRevision();
        if (now == revision) return;
        revision = now;
        scene.clear();
        overlays.clear();
        parts.clear();
        groups.clear();
        shapes.clear();
        overlayShapes.clear();
        for (SceneObject* o : engine::Engine::Objects()) {
            const bool kept = o->keptAcrossScenes();
            Drawn d;
            d.object = o;
            d.partsBegin = static_cast<uint32_t>(parts.size());
            for (const auto& c : o->components()) {
                const Part part = PartOf(*c);
                if (part == Part::Shape)
                    (kept ? overlayShapes : shapes)
                        .push_back({o, RootOf(o), static_cast<const engine::Shape*>(c.get())});
                else if (part != Part::Other && part != Part::Group)
                    parts.push_back({part, c.get()});
            }
            d.partsEnd = static_cast<uint32_t>(parts.size());
            if (d.partsBegin == d.partsEnd) continue;  // no widget, no camera, whatever its flags
            d.groupsBegin = static_cast<uint32_t>(groups.size());
            for (const SceneObject* up = o; up; up = up->parent())
                for (const auto& c : up->components())
                    if (PartOf(*c) == Part::Group) groups.push_back(static_cast<const engine::CanvasGroup*>(c.get()));
            d.groupsEnd = static_cast<uint32_t>(groups.size());
            (kept ? overlays : scene).push_back(d);
        }
        shapes.insert(shapes.end(), overlayShapes.begin(), overlayShapes.end());
    }

    float GroupAlpha(const Drawn& d, bool& interactable) const {
        float alpha = 1;
        for (uint32_t i = d.groupsBegin; i < d.groupsEnd; ++i) {
            alpha *= groups[i]->alpha;
            interactable = interactable && groups[i]->interactable;
        }
        return alpha;
    }

    // The object's widgets, in component order; its camera noted for the 3D pass.
    void Read(Screen& out, const Drawn& d, const SceneObject*& eye) const {
        SceneObject* o = d.object;
        const PartRef* begin = parts.data() + d.partsBegin;
        const PartRef* end = parts.data() + d.partsEnd;
        const engine::Button* button = nullptr;
        const engine::Text* caption = nullptr;
        for (const PartRef* p = begin; p != end; ++p) {
            if (p->part == Part::Button && p->component->enabled())
                button = static_cast<const engine::Button*>(p->component);
            if (p->part == Part::Text && !caption && p->component->enabled())
                caption = static_cast<const engine::Text*>(p->component);
            if (p->part == Part::Camera && !eye) eye = o;
        }
        if (!button) caption = nullptr;
        // A caption may sit on a child of its button; it is the button's all the same.
        if (button && !caption)
            for (const SceneObject* child : o->children())
                if (child->activeInTree() && (caption = TextOn(child))) break;
        bool groupInteractable = true, measured = false;
        for (const PartRef* p = begin; p != end; ++p) {
            const engine::Component* c = p->component;
            if (!c->enabled()) continue;
            SeenWidget w;
            switch (p->part) {
                case Part::Button: {
                    const auto* b = static_cast<const engine::Button*>(c);
                    w.kind = SeenWidget::Kind::Button;
                    w.rect = b->rect;
                    w.color = b->color;
                    w.text = caption ? std::string_view(caption->text) : std::string_view();
                    break;
                }
                case Part::Text: {
                    if (button) continue;  // drawn as the button's caption
                    const auto* t = static_cast<const engine::Text*>(c);
                    w.kind = SeenWidget::Kind::Text;
                    w.rect = t->rect;
                    w.color = t->color;
                    w.text = t->text;
                    break;
                }
                case Part::Image: {
                    const auto* i = static_cast<const engine::Image*>(c);
                    w.kind = SeenWidget::Kind::Image;
                    w.rect = i->rect;
                    w.color = i->color;
                    w.fill = i->fillAmount();
                    break;
                }
                case Part::Slider: {
                    const auto* sl = static_cast<const engine::Slider*>(c);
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
                if (GroupAlpha(d, groupInteractable) <= 0.01f) return;
            }
            w.interactable = groupInteractable && (!button || button->interactable);
            w.object = o;
            out.widgets.push_back(w);
        }
    }
};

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

void ScreenView::Look(Screen& out, const Attention& attention) {
    out.widgets.clear();
    out.shapes.clear();
    out.camera = false;
    const SceneObject* eye = nullptr;
    static thread_local Layout layout;
    layout.Refresh();
    // What survives scene loads (the ad layer's panels, the notification toast) is drawn over the scene.
    for (const std::vector<Drawn>* list : {&layout.scene, &layout.overlays})
        for (const Drawn& d : *list)
            if (d.object->activeInTree() && !d.object->destroyed()) layout.Read(out, d, eye);
    if (!eye) return;
    out.camera = true;
    if (!attention.notices) return;
    const Vec3 at = eye->GetPosition();
    const engine::Quat toView = eye->GetRotation().Inverse();
    const SceneObject* viewer = RootOf(eye);
    const float focal = engine::kCanvasHeight / 2 / std::tan(kFieldOfView / 2 * kDegToRad);
    const float halfWidth = engine::kCanvasWidth / 2, halfHeight = engine::kCanvasHeight / 2;
    for (const ShapeRef& ref : layout.shapes) {
        const SceneObject* o = ref.object;
        const engine::Shape* shape = ref.shape;
        if (!o->activeInTree() || o->destroyed()) continue;
        if (!shape->visible || !shape->enabled() || !attention.notices(*shape)) continue;
        if (ref.root == viewer) continue;  // the viewer's own body and gun
        const Vec3 centre = o->GetPosition();
        const Vec3 v = toView.Rotate(centre - at);
        if (v.z < kNear) continue;
        const float x = halfWidth + focal * v.x / v.z, y = halfHeight - focal * v.y / v.z;
        if (x < 0 || x >= engine::kCanvasWidth || y < 0 || y >= engine::kCanvasHeight) continue;
        const Vec3 toCentre = centre - at;
        SeenShape s;
        s.kind = shape->kind;
        s.color = shape->color;
        s.size = shape->size;
        s.x = x;
        s.y = y;
        const float extent = std::max(shape->size.x, std::max(shape->size.y, shape->size.z));
        s.radius = focal * extent / 2 / v.z;
        s.distance = v.Length();
        s.view = v;
        s.height = toCentre.y;
        if (attention.keeps && !attention.keeps(s)) continue;
        auto hit = engine::Physics::Raycast(at, toCentre, s.distance, viewer);
        if (hit && hit->distance < s.distance - kSurfaceAllowance && RootOf(hit->sceneObject) != ref.root) continue;
        out.shapes.push_back(s);
    }
}

}  // namespace autoplay
