#include "platform/present/DrawView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/kit/AI.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/ExplosiveDrum.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"
#include "platform/present/ModalStack.h"
#include "platform/present/UiPointer.h"

namespace present {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kStride = 1.3f;         // units walked per full gait cycle
constexpr float kLungeSeconds = 0.35f;  // a bite's lunge, there and back
constexpr float kHitFlashSeconds = 0.15f;
constexpr float kRecoilSeconds = 0.12f;
constexpr float kMuzzleSeconds = 0.05f;
constexpr float kBiteEdgeSeconds = 0.6f;
constexpr float kBlastSeconds = 0.8f;
constexpr float kAimNarrowing = 0.7f;

float Fade(float now, float since, float life) {
    const float t = (now - since) / life;
    return t >= 0 && t < 1 ? 1 - t : 0;
}

ShapeKind KindOf(engine::Shape::Kind kind) {
    switch (kind) {
        case engine::Shape::Kind::Box: return ShapeKind::Box;
        case engine::Shape::Kind::Sphere: return ShapeKind::Sphere;
        case engine::Shape::Kind::Capsule: return ShapeKind::Capsule;
        case engine::Shape::Kind::Plane: return ShapeKind::Plane;
    }
    return ShapeKind::Box;
}

// A zombie's parts while it stands: poses in the zombie's own frame.
struct ZombiePose {
    Vec3 rootPosition;
    Quat rootRotation;
    float phase = 0;   // gait
    float lunge = 0;   // 0..1
    float flash = 0;
    float moving = 0;  // 0 standing, 1 walking

    void Add(std::vector<DrawShape>& out, ShapeKind kind, Vec3 local, Quat rotation, Vec3 size,
             Color color) const {
        DrawShape s;
        s.kind = kind;
        s.position = rootPosition + rootRotation.Rotate(local);
        s.rotation = rootRotation * rotation;
        s.size = size;
        s.color = color;
        s.flash = flash;
        s.castsShadow = false;  // one blob for the whole zombie
        out.push_back(s);
    }
    // A limb hanging from `pivot`, swung forward by `degrees` about the zombie's right axis.
    void Limb(std::vector<DrawShape>& out, Vec3 pivot, float degrees, Vec3 size, Color color) const {
        const Quat swing = Quat::AngleAxis(degrees, Vec3::Right());
        Add(out, ShapeKind::Box, pivot + swing.Rotate({0, -size.y / 2, 0}), swing, size, color);
    }
    // The upper body leans into a bite about the hips.
    Quat Lean() const { return Quat::AngleAxis(25.0f * lunge, Vec3::Right()); }
    Vec3 UpperBody(Vec3 local, float hipHeight) const {
        const Vec3 fromHip{local.x, local.y - hipHeight, local.z};
        const Vec3 leaned = Lean().Rotate(fromHip);
        return {leaned.x, leaned.y + hipHeight, leaned.z + 0.25f * lunge};
    }
};

Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

}  // namespace

ViewCollector::Tracked& ViewCollector::Track(engine::HandleId id, bool& fresh) {
    auto [it, inserted] = tracked_.try_emplace(id);
    fresh = inserted;
    it->second.seenFrame = frame_;
    return it->second;
}

void ViewCollector::Collect(DrawView& out, const Options& options) {
    ++frame_;
    out.shapes.clear();
    out.widgets.clear();
    out.minimap.clear();
    out.blasts.clear();
    out.camera = {};
    out.gun = {};
    out.bitten = 0;
    out.playerInControl = false;
    const float now = engine::Time::time();

    // The player first: its camera, its gun and its bites.
    kit::PlayerController* player = engine::Engine::FindFirst<kit::PlayerController>();
    if (player && player->isActiveAndEnabled()) {
        engine::SceneObject* body = player->sceneObject();
        out.playerPosition = body->GetPosition();
        const Vec3 f = body->Forward();
        out.playerYaw = std::atan2(f.x, f.z) * 180.0f / kPi;
        if (engine::SceneObject* cam = player->Camera()) {
            out.camera.present = true;
            out.camera.position = cam->GetPosition();
            out.camera.rotation = cam->GetRotation();
            const bool aiming = platform::Input::Current().aim && !player->dead();
            out.camera.fieldOfView = options.fieldOfView * (aiming ? kAimNarrowing : 1.0f);
        }
        bool fresh = false;
        Tracked& hp = Track(player->Handle(), fresh);
        // In real time: the red edge of a bite fades even while the game is paused.
        const float realNow = engine::Time::realTime();
        if (!fresh && player->hitPoints < hp.lastValue) hp.cueAt = realNow;
        hp.lastValue = player->hitPoints;
        out.bitten = Fade(realNow, hp.cueAt, kBiteEdgeSeconds);

        kit::CameraRig* view = player->Rig();
        const bool firstPerson = !view || !view->thirdPersonActive();
        auto* weapons = body->GetComponentInChildren<kit::WeaponRack>();
        kit::Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
        if (weapon && firstPerson && !player->dead()) {
            Tracked& shots = Track(weapon->Handle(), fresh);
            if (!fresh && weapon->bulletsLeft < shots.lastCount) shots.cueAt = now;
            shots.lastCount = weapon->bulletsLeft;
            out.gun.present = true;
            out.gun.name = weapon->weaponName;
            out.gun.recoil = Fade(now, shots.cueAt, kRecoilSeconds);
            out.gun.flash = Fade(now, shots.cueAt, kMuzzleSeconds);
            out.gun.lowered = weapon->reloading() ? 1.0f : 0.0f;
            out.gun.bullets = weapon->bulletsLeft;
            out.gun.reserve = weapon->ammo;
        }
        out.playerInControl = !player->dead() && engine::Time::timeScale() > 0;
        if (options.reducedMotion) {
            out.bitten *= kReducedMotion;
            out.gun.flash *= kReducedMotion;
            out.gun.recoil *= kReducedMotion;
        }
    }

    for (engine::SceneObject* o : engine::Engine::Objects()) {
        if (!o->activeInTree() || o->destroyed()) continue;

        // Zombies: their standing parts are posed here, with arms and a gait.
        if (auto* mind = o->GetComponent<kit::AI>()) {
            auto* health = o->GetComponent<kit::NpcHealth>();
            bool fresh = false;
            Tracked& t = Track(o->Handle(), fresh);
            const Vec3 at = o->GetPosition();
            if (fresh) t.lastPosition = at;
            Vec3 step = at - t.lastPosition;
            step.y = 0;
            t.phase = std::fmod(t.phase + step.Length() / kStride * 2 * kPi, 2 * kPi);
            t.lastPosition = at;
            if (!fresh && mind->bites() > t.lastCount) t.cueAt = now;
            t.lastCount = mind->bites();
            if (health) {
                if (!fresh && health->hitPoints < t.lastValue) t.secondCueAt = now;
                t.lastValue = health->hitPoints;
            }
            if (auto* marker = o->GetComponent<kit::MinimapMarker>(); marker && marker->shown())
                out.minimap.push_back({at.x, at.z, marker->color, marker->size});
            continue;
        }

        if (auto* blast = o->GetComponent<kit::ExplosiveDrum>()) {
            bool fresh = false;
            Tracked& t = Track(blast->Handle(), fresh);
            if (blast->detonated() && t.lastCount == 0 && !fresh) t.cueAt = now;
            t.lastCount = blast->detonated() ? 1 : 0;
            const float left = Fade(now, t.cueAt, kBlastSeconds);
            if (left > 0) out.blasts.push_back({o->GetPosition(), blast->radius, 1 - left});
        }

        engine::Shape* shape = o->GetComponent<engine::Shape>();
        if (!shape || !shape->visible || !shape->enabled()) continue;
        if (o->GetComponent<kit::PlayerController>()) continue;  // the camera is inside it
        if (o->GetComponent<kit::Weapon>()) continue;  // the gun in hand is drawn with its recoil

        // A standing zombie's part (Body/Legs|Torso|Head under the zombie).
        engine::SceneObject* bodyObject = o->parent();
        engine::SceneObject* zombie = bodyObject ? bodyObject->parent() : nullptr;
        kit::AI* mind = zombie ? zombie->GetComponent<kit::AI>() : nullptr;
        kit::NpcHealth* health = zombie ? zombie->GetComponent<kit::NpcHealth>() : nullptr;
        if (mind && o->tag == "Flesh" && mind->isActiveAndEnabled() && (!health || !health->dead())) {
            bool fresh = false;
            Tracked& t = Track(zombie->Handle(), fresh);
            ZombiePose pose;
            pose.rootPosition = zombie->GetPosition();
            pose.rootRotation = zombie->GetRotation();
            pose.phase = t.phase;
            const float bite = (now - t.cueAt) / kLungeSeconds;
            pose.lunge = bite >= 0 && bite < 1 ? std::sin(bite * kPi) : 0;
            pose.flash = Fade(now, t.secondCueAt, kHitFlashSeconds);
            const Vec3 local = o->position;
            const Vec3 size = shape->size;
            const float swing = std::sin(pose.phase);
            if (o->name == "Legs") {
                const float hip = local.y + size.y / 2;
                const Vec3 leg{size.x * 0.42f, size.y, size.z * 0.9f};
                pose.Limb(out.shapes, {local.x - size.x * 0.26f, hip, local.z}, 28 * swing, leg, Darker(shape->color, 0.7f));
                pose.Limb(out.shapes, {local.x + size.x * 0.26f, hip, local.z}, -28 * swing, leg, Darker(shape->color, 0.7f));
                // A blob of shade for the whole zombie, under its feet.
                DrawShape shade;
                shade.kind = ShapeKind::Sphere;
                shade.position = pose.rootPosition + Vec3{0, 0.9f, 0};
                shade.size = {size.x * 1.6f, 0, size.z * 2.2f};
                shade.castsShadow = true;
                shade.color = {0, 0, 0, 0};  // drawn only as its shadow
                out.shapes.push_back(shade);
                continue;
            }
            float hip = 0.9f;  // the upper body leans about the top of the legs
            if (engine::SceneObject* legs = bodyObject->FindChild("Legs"))
                if (auto* legShape = legs->GetComponent<engine::Shape>()) hip = legs->position.value().y + legShape->size.y / 2;
            if (o->name == "Torso") {
                pose.Add(out.shapes, KindOf(shape->kind), pose.UpperBody(local, hip), pose.Lean(), size, shape->color);
                // Arms reach out in front, swaying with the walk; further out in a bite.
                const float shoulderY = local.y + size.y / 2 - 0.08f;
                const Vec3 arm{0.13f, size.y * 1.05f, 0.13f};
                for (int side = -1; side <= 1; side += 2) {
                    const Vec3 shoulder = pose.UpperBody(
                        {local.x + static_cast<float>(side) * (size.x / 2 + 0.07f), shoulderY, local.z}, hip);
                    const float reach = -80 - 12 * pose.lunge + 10 * swing * static_cast<float>(side);
                    pose.Limb(out.shapes, shoulder, reach, arm, Darker(shape->color, 0.85f));
                }
                continue;
            }
            pose.Add(out.shapes, KindOf(shape->kind), pose.UpperBody(local, hip), pose.Lean(), size, shape->color);
            continue;
        }

        DrawShape s;
        s.kind = KindOf(shape->kind);
        // A fuel drum reads as a drum: round, whatever box its collider is.
        if (auto* blast = o->GetComponent<kit::ExplosiveDrum>(); blast && blast->drum && s.kind == ShapeKind::Box)
            s.kind = ShapeKind::Cylinder;
        s.position = o->GetPosition();
        s.rotation = o->GetRotation();
        s.size = shape->size;
        s.color = shape->color;
        s.castsShadow = s.kind != ShapeKind::Plane && std::max(s.size.x, s.size.z) < 2.5f && s.size.y < 3.0f;
        out.shapes.push_back(s);
    }

    // Widgets in the order they were made, a caption over its button; the modal layers over
    // everything else, bottom first, each one's widgets in the order they were made. Under any
    // layer the HUD is not drawn.
    engine::Button* hovered = UiPointer::Hovered();
    engine::Button* held = UiPointer::Held();
    const std::vector<engine::ModalLayer*>& layers = ModalStack::Layers();
    bool dialogUp = !layers.empty();
    drawOrder_.clear();
    for (engine::SceneObject* o : engine::Engine::Objects()) {
        if (!o->activeInTree() || o->destroyed()) continue;
        engine::Widget* any = nullptr;
        for (const auto& c : o->components())
            if ((any = dynamic_cast<engine::Widget*>(c.get()))) break;
        if (!any) continue;
        if (!options.showTouchControls && player) {
            bool touchOnly = false;
            for (const engine::SceneObject* up = o; up && !touchOnly; up = up->parent())
                touchOnly = up->GetComponent<engine::CanvasGroup>() && up->parent() &&
                            up->parent()->GetComponent<kit::PlayerController>();
            if (touchOnly) continue;
        }
        if (ModalStack::GoingAway(o)) continue;  // a panel closed this frame (an ad's) is gone at once
        const engine::ModalLayer* layer = ModalStack::LayerOf(o);
        if (!layer && dialogUp && ModalStack::InHud(o)) continue;
        const auto place = std::find(layers.begin(), layers.end(), layer);
        size_t index = static_cast<size_t>(place - layers.begin());
        if (layer && layer->notice)  // over every layer of its kind, under the next kind's
            while (index + 1 < layers.size() && layers[index + 1]->kind == layer->kind) ++index;
        const size_t depth = !layer ? 0 : 2 * (index + 1) + (layer->notice ? 1 : 0);
        drawOrder_.push_back({depth, o});
    }
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    for (const Placed& placed : drawOrder_) {
        engine::SceneObject* o = placed.object;
        const GroupState group = GroupStateOf(o);
        if (group.alpha <= 0.001f) continue;
        auto add = [&](WidgetKind kind, const engine::Widget& w, Color color) -> DrawWidget& {
            DrawWidget& d = out.widgets.emplace_back();
            d.kind = kind;
            d.rect = w.ScreenRect();  // where a slide has moved it
            d.color = color;
            d.alpha = group.alpha;
            d.interactable = group.interactable;
            return d;
        };
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<engine::Image*>(c.get())) {
                DrawWidget& d = add(WidgetKind::Image, *image, image->color);
                d.fill = image->fillAmount();
                d.sprite = image->sprite;
                if (image->rect == engine::CanvasRect{0, 0, engine::kCanvasWidth, engine::kCanvasHeight} &&
                    image->color.a * group.alpha > 0.2f)
                    dialogUp = true;
            } else if (auto* slider = dynamic_cast<engine::Slider*>(c.get())) {
                DrawWidget& d = add(WidgetKind::Slider, *slider, Color(0.8f, 0.1f, 0.1f));
                const float range = slider->maxValue - slider->minValue;
                d.fill = range > 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
            } else if (auto* button = dynamic_cast<engine::Button*>(c.get())) {
                DrawWidget& d = add(WidgetKind::Button, *button, button->color);
                d.interactable = group.interactable && button->interactable;
                d.hovered = button == hovered;
                d.pressed = button == held;
            }
        }
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* text = dynamic_cast<engine::Text*>(c.get())) {
                if (text->text.empty()) continue;
                DrawWidget& d = add(WidgetKind::Text, *text, text->color);
                d.text = text->text;
                d.fontSize = text->fontSize;
                if (auto* button = o->GetComponent<engine::Button>(); button && !button->interactable)
                    d.interactable = false;
            }
        }
    }
    if (dialogUp) out.playerInControl = false;

    // Forget what left the scene.
    std::erase_if(tracked_, [this](const auto& entry) { return entry.second.seenFrame + 2 < frame_; });
}

}  // namespace present
