/*
 * Turns the live scene into the flat picture data a drawer needs: light, camera, gun, zombies,
 * shapes, blasts, widgets and lamps. Collect runs once per drawn frame and rebuilds the view, but
 * cues such as a shot or a bite exist only as differences between frames, so it keeps a small
 * record per handle and compares counters with those of the last look. The player is read before
 * the other objects because zombie hits are judged along the player's camera. Widgets are
 * gathered, sorted by depth and only then written out, and records not seen lately are dropped at
 * the end.
 */
#include "platform/present/DrawView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/ModelLook.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/present/Focus.h"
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
#include "platform/text/Texts.h"

namespace present {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSpeedSmoothing = 0.15f;  // seconds: a walk blends into a stand over about this
constexpr float kRecoilSeconds = 0.12f;
constexpr float kMuzzleSeconds = 0.05f;
constexpr float kBiteEdgeSeconds = 0.6f;
constexpr float kBlastSeconds = 0.8f;
// Multiplies the field of view while aiming: 70 degrees become 49.
constexpr float kAimNarrowing = 0.7f;

// Falls in a straight line from 1 at the cue to 0 at the end of its life: 0.03 s into a life of
// 0.12 s gives 0.75. A cue that never happened sits at -1e9, so its age is far past any life and
// gives 0.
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

// The nearest place along a ray where it enters a box, or a negative number when it misses.
float RayIntoBox(Vec3 origin, Vec3 dir, const ZombiePart& box) {
    // Turning the ray into the box's own frame makes the faces axis-aligned, so each axis can be
    // tested by itself. A rotation keeps lengths, so the result is still a distance in world units
    // for a unit direction.
    const Quat toBox = box.rotation.Inverse();
    const Vec3 o = toBox.Rotate(origin - box.position), d = toBox.Rotate(dir);
    const float half[3] = {box.size.x / 2, box.size.y / 2, box.size.z / 2};
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    // Starting at 0 makes a ray that begins inside the box answer 0, and makes a box wholly behind
    // the origin a miss, since its leave is negative.
    float enter = 0, leave = 1e9f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, else the axis sets no limit. This also keeps the division below away from zero.
        if (std::abs(ds[axis]) < 1e-9f) {
            if (std::abs(os[axis]) > half[axis]) return -1;
            continue;
        }
        // Where the ray crosses the two faces of this axis: with half 0.5, origin -3 and direction
        // 1 they are 2.5 and 3.5. A negative direction meets them in the other order, hence the
        // swap.
        float t0 = (-half[axis] - os[axis]) / ds[axis], t1 = (half[axis] - os[axis]) / ds[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return -1;
    }
    return enter;
}

// Copies the named child's pose and size. Accepts a null body; on false the target is left
// untouched.
bool ReadPart(const engine::SceneObject* body, std::string_view name, ZombiePart& into) {
    const engine::SceneObject* part = body ? body->FindChild(name) : nullptr;
    const engine::Shape* shape = part ? part->GetComponent<engine::Shape>() : nullptr;
    if (!shape) return false;
    into.position = part->GetPosition();
    into.rotation = part->GetRotation();
    into.size = shape->size;
    return true;
}

// Matches by place as well as name: the object must be a grandchild of one with an AI. Other
// children of the body fail the test and are drawn as ordinary shapes.
bool IsZombiePart(const engine::SceneObject& o) {
    const engine::SceneObject* body = o.parent();
    const engine::SceneObject* zombie = body ? body->parent() : nullptr;
    return zombie && zombie->GetComponent<kit::AI>() && (o.name == "Legs" || o.name == "Torso" || o.name == "Head");
}

}  // namespace

// Finds or makes the record for a handle and stamps it with this frame. The stamp keeps it alive:
// Collect erases a record once three frames in a row have not asked for it, and a later return is
// fresh again. Callers must not raise cues on a fresh record, since it holds no earlier value to
// compare with.
ViewCollector::Tracked& ViewCollector::Track(engine::HandleId id, bool& fresh) {
    auto [it, inserted] = tracked_.try_emplace(id);
    fresh = inserted;
    it->second.seenFrame = frame_;
    return it->second;
}

// Compares the zombie with its record, updates the record, then fills the drawn zombie from both.
// The caller has checked that the AI is there. If any of the three boxes is missing it returns
// before touching the record and nothing is drawn; past that point body cannot be null.
void ViewCollector::CollectZombie(DrawView& out, engine::SceneObject& o, Tracked& t, bool fresh) {
    auto* mind = o.GetComponent<kit::AI>();
    auto* health = o.GetComponent<kit::NpcHealth>();
    const engine::SceneObject* body = o.GetChild(0);
    DrawZombie z;
    if (!ReadPart(body, "Legs", z.legs) || !ReadPart(body, "Torso", z.torso) || !ReadPart(body, "Head", z.head)) return;
    const float now = engine::Time::time();
    const Vec3 at = o.GetPosition();
    // The first look becomes the baseline, so a zombie that has just appeared shows no step or
    // lost hit points.
    if (fresh) {
        t.lastPosition = at;
        t.lastTime = now;
        t.fullValue = health ? health->hitPoints : 1;
        t.lastValue = t.fullValue;
    }
    const bool dead = (health && health->dead()) || !mind->enabled();
    const float elapsed = now - t.lastTime;
    // No game time passes between two looks while the game is paused; skipping then avoids
    // dividing by zero and holds the speed.
    if (elapsed > 0) {
        // Only movement over the ground counts, so a drop or a rise does not advance the gait.
        Vec3 step = at - t.lastPosition;
        step.y = 0;
        const float distance = dead ? 0 : step.Length();
        t.walked += distance;
        // An exponential blend makes the smoothing independent of frame rate: 0.016 s closes about
        // 10% of the gap to the measured speed, 0.15 s about 63%.
        const float blend = 1 - std::exp(-elapsed / kSpeedSmoothing);
        t.speed += (distance / elapsed - t.speed) * blend;
    }
    t.lastPosition = at;
    t.lastTime = now;
    // The bite counter only matters as a rise since the last look; several bites between two looks
    // make one cue.
    if (!fresh && mind->bites() > t.lastCount) t.cueAt = now;
    t.lastCount = mind->bites();
    if (health && !fresh && health->hitPoints < t.lastValue) {
        t.secondCueAt = now;
        // The loss is a share of the hit points at first sight: from 70 to 45 with 100 at first
        // gives 0.25. The floor of 1 guards the division.
        t.hitLoss = std::clamp((t.lastValue - health->hitPoints) / std::max(t.fullValue, 1.0f), 0.0f, 1.0f);
        // Which part the player's view runs into: where the shot that hurt it went in.
        t.hitPart = ZombieBodyPart::None;
        // The fallback direction, from player to zombie, stands when there is no camera or the
        // view ray misses all three boxes.
        t.hitDirection = (at - out.playerPosition).Normalized();
        if (out.camera.present) {
            const Vec3 eye = out.camera.position, ahead = out.camera.rotation.Rotate(Vec3::Forward());
            float nearest = 1e9f;
            const std::pair<const ZombiePart*, ZombieBodyPart> parts[] = {
                {&z.legs, ZombieBodyPart::Legs}, {&z.torso, ZombieBodyPart::Torso}, {&z.head, ZombieBodyPart::Head}};
            // Boxes can overlap along the ray, so the nearest entry wins; on an exact tie the
            // earlier in the list stays.
            for (const auto& [part, which] : parts) {
                const float d = RayIntoBox(eye, ahead, *part);
                if (d >= 0 && d < nearest) {
                    nearest = d;
                    t.hitPart = which;
                    t.hitDirection = ahead;
                }
            }
        }
    }
    // Stored even when it rose, so a later loss is measured from the healed value.
    if (health) t.lastValue = health->hitPoints;
    // The test against -1e8 asks whether the death time is still unset, so it is written once and
    // the time since death keeps growing.
    if (dead && t.deathAt < -1e8f) t.deathAt = fresh ? now - 10 : now;  // found dead: long fallen

    // Mixes both halves of the handle, so a zombie that reuses an index under a new generation
    // gets another identity.
    z.identity = o.Handle().index * 2654435761u ^ o.Handle().generation * 40503u;
    const std::string_view name = o.name;
    z.kind = name.find("Runner") != std::string_view::npos  ? "Runner"
             : name.find("Brute") != std::string_view::npos ? "Brute"
                                                            : "Walker";
    z.position = at;
    z.rotation = o.GetRotation();
    if (const engine::SceneObject* legs = body->FindChild("Legs"))
        if (const auto* shape = legs->GetComponent<engine::Shape>()) z.skin = shape->color;
    z.walkSpeed = mind->walkSpeed;
    z.speed = dead ? 0 : t.speed;
    z.walked = t.walked;
    z.time = now;
    z.sinceBite = now - t.cueAt;
    z.sinceHit = now - t.secondCueAt;
    z.hitLoss = t.hitLoss;
    z.hitPart = t.hitPart;
    z.hitDirection = t.hitDirection;
    z.dead = dead;
    z.sinceDeath = dead ? now - t.deathAt : 0;
    // Needs a dead zombie and either an active Hundred object under the head or a last hit that
    // met the head. Without a Hundred object it stays false.
    if (const engine::SceneObject* head = body->FindChild("Head"))
        if (const engine::SceneObject* hundred = head->FindChild("Hundred"))
            z.headShot = dead && (hundred->ownActive() || t.hitPart == ZombieBodyPart::Head);
    if (const auto* look = o.GetComponent<engine::ModelLook>()) {
        z.model = look->file;
        z.modelScale = look->scale;
    }
    out.zombies.push_back(z);
    if (auto* marker = o.GetComponent<kit::MinimapMarker>(); marker && marker->shown())
        out.minimap.push_back({at.x, at.z, marker->color, marker->size});
}

namespace {

// The lit lamps nearest the eye, nearest first.
void CollectLamps(DrawView& out) {
    // Cleared before the camera test, so a view without a camera has no lamps rather than last
    // frame's.
    out.lamps.clear();
    if (!out.camera.present) return;
    for (engine::PointLight* lamp : engine::Engine::FindAll<engine::PointLight>()) {
        if (!lamp->enabled()) continue;
        const Color c = lamp->color;
        out.lamps.push_back({lamp->sceneObject()->GetPosition(), {c.r, c.g, c.b}, lamp->reach});
    }
    const Vec3 eye = out.camera.position;
    const auto nearer = [eye](const DrawLamp& a, const DrawLamp& b) {
        return Vec3::Distance(a.position, eye) < Vec3::Distance(b.position, eye);
    };
    // Only the kept front needs to be in order: of 20 lamps the nearest 8 are sorted and the rest
    // cut; with 3 lamps all are kept.
    const size_t kept = std::min(out.lamps.size(), kDrawnLamps);
    std::partial_sort(out.lamps.begin(), out.lamps.begin() + static_cast<std::ptrdiff_t>(kept), out.lamps.end(), nearer);
    out.lamps.resize(kept);
}

}  // namespace

// The order matters: the camera and player position must be set before the zombies and lamps that
// use them. View and collector belong together from frame to frame, since the view keeps its
// buffers and the collector the cue records.
void ViewCollector::Collect(DrawView& out, const Options& options) {
    ++frame_;
    out.shapes.clear();
    out.zombies.clear();
    out.widgets.clear();
    // Only the count is reset; the strings stay so their storage can be reused.
    out.wordsUsed = 0;
    out.minimap.clear();
    out.blasts.clear();
    out.camera = {};
    out.light = {};
    if (engine::SceneLight* light = engine::Engine::FindFirst<engine::SceneLight>()) {
        const auto rgb = [](Color c) { return Vec3{c.r, c.g, c.b}; };
        out.light.sunDirection = light->sunDirection;
        out.light.sunColor = rgb(light->sunColor);
        out.light.ambient = rgb(light->ambient);
        out.light.horizon = rgb(light->horizon);
        out.light.zenith = rgb(light->zenith);
        out.light.fogStart = light->fogStart;
        // Keeps the fog at least one unit deep: a start of 50 with an end of 40 gives an end of
        // 51.
        out.light.fogEnd = std::max(light->fogEnd, light->fogStart + 1.0f);
        out.light.hour = light->hour;
        out.light.night = light->night;
        out.light.torch = light->night && options.torch;
    }
    out.gun = {};
    out.bitten = 0;
    out.playerInControl = false;
    const float now = engine::Time::time();

    // The player first: its camera, its gun and its bites.
    kit::PlayerController* player = engine::Engine::FindFirst<kit::PlayerController>();
    // Without an active player the camera and gun stay at the defaults set above, while
    // playerPosition and playerYaw keep their last values.
    if (player && player->isActiveAndEnabled()) {
        engine::SceneObject* body = player->sceneObject();
        out.playerPosition = body->GetPosition();
        const Vec3 f = body->Forward();
        // The heading is measured from +z toward +x, so facing along +x gives 90 degrees.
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
        // This record's cueAt holds real time, unlike the game time in the others, so it may only
        // be compared with realNow.
        if (!fresh && player->hitPoints < hp.lastValue) hp.cueAt = realNow;
        hp.lastValue = player->hitPoints;
        out.bitten = Fade(realNow, hp.cueAt, kBiteEdgeSeconds);

        kit::CameraRig* view = player->Rig();
        // A player without a rig counts as first person.
        const bool firstPerson = !view || !view->thirdPersonActive();
        auto* weapons = body->GetComponentInChildren<kit::WeaponRack>();
        kit::Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
        if (weapon && firstPerson && !player->dead()) {
            Tracked& shots = Track(weapon->Handle(), fresh);
            // Fewer bullets than at the last look means a shot; a reload raises the count and
            // gives no cue.
            if (!fresh && weapon->bulletsLeft < shots.lastCount) shots.cueAt = now;
            shots.lastCount = weapon->bulletsLeft;
            out.gun.present = true;
            out.gun.name = weapon->weaponName;
            out.gun.recoil = Fade(now, shots.cueAt, kRecoilSeconds);
            out.gun.flash = Fade(now, shots.cueAt, kMuzzleSeconds);
            out.gun.lowered = weapon->reloading() ? 1.0f : 0.0f;
            out.gun.bullets = weapon->bulletsLeft;
            out.gun.reserve = weapon->ammo;
            // Compares handles, not names, so changing to another gun of the same name restarts
            // the draw time too.
            if (!(weapon->Handle() == held_)) {
                // The first gun this view sees was in hand already; a later one is being drawn.
                heldSince_ = held_.index == 0 ? now - 10 : now;
                held_ = weapon->Handle();
            }
            // -1e9 means no reload is running. The start is noted on the first frame that sees one
            // and then left alone, so progress can grow from it.
            if (!weapon->reloading()) reloadFrom_ = -1e9f;
            else if (reloadFrom_ < -1e8f) reloadFrom_ = now;
            // Half a second into a reload of 2 s gives 0.25. A reload time of zero would divide by
            // zero, so it reports 0.
            out.gun.reload = weapon->reloading() && weapon->reloadTime > 0
                                 ? std::clamp((now - reloadFrom_) / weapon->reloadTime, 0.0f, 1.0f)
                                 : 0.0f;
            out.gun.sinceDrawn = now - heldSince_;
            out.gun.sinceShot = now - shots.cueAt;
            out.gun.aiming = platform::Input::Current().aim;
            // With handling off the defaults from HeldGun stay: no put-away, no kick and 0.35 s to
            // draw.
            if (kit::Weapon::handlingOn) {
                out.gun.putAway = weapons->PutAwayShare();
                out.gun.drawSeconds = weapon->HolsterTime();
                out.gun.kickUp = weapon->lastKickUp();
                out.gun.kickRight = weapon->lastKickRight();
            }
            out.gun.shotFrom = weapon->lastShotFrom();
            out.gun.shotDirection = weapon->lastShotDirection();
            if (const auto* look = weapon->sceneObject()->GetComponent<engine::ModelLook>()) {
                out.gun.model = look->file;
                out.gun.modelScale = look->scale;
            }
        }
        out.playerInControl = !player->dead() && engine::Time::timeScale() > 0;
        // Must follow the lines that set these values, as it scales them in place: a full flash of
        // 1 becomes 0.3.
        if (options.reducedMotion) {
            out.bitten *= kReducedMotion;
            out.gun.flash *= kReducedMotion;
            out.gun.recoil *= kReducedMotion;
        }
    }

    for (engine::SceneObject* o : engine::Engine::Objects()) {
        if (!o->activeInTree() || o->destroyed()) continue;

        // Zombies: their hit boxes and what they do; the front end gives them bodies.
        if (o->GetComponent<kit::AI>()) {
            bool fresh = false;
            Tracked& t = Track(o->Handle(), fresh);
            CollectZombie(out, *o, t, fresh);
            continue;
        }

        // No continue here: the drum goes on to be drawn as a shape below if that is visible.
        if (auto* blast = o->GetComponent<kit::ExplosiveDrum>()) {
            bool fresh = false;
            Tracked& t = Track(blast->Handle(), fresh);
            // lastCount serves as a 0 or 1 flag, so the cue fires only on the change to detonated.
            // A drum first seen already detonated shows no blast.
            if (blast->detonated() && t.lastCount == 0 && !fresh) t.cueAt = now;
            t.lastCount = blast->detonated() ? 1 : 0;
            const float left = Fade(now, t.cueAt, kBlastSeconds);
            // The fade runs down while age runs up: 0.2 s into the 0.8 s life, left is 0.75 and
            // age 0.25.
            if (left > 0) out.blasts.push_back({o->GetPosition(), blast->radius, 1 - left});
        }

        engine::Shape* shape = o->GetComponent<engine::Shape>();
        if (!shape || !shape->visible || !shape->enabled()) continue;
        if (o->GetComponent<kit::PlayerController>()) continue;  // the camera is inside it
        if (o->GetComponent<kit::Weapon>()) continue;  // the gun in hand is drawn with its recoil

        if (IsZombiePart(*o)) continue;  // drawn as its zombie's body

        DrawShape s;
        s.kind = KindOf(shape->kind);
        // A fuel drum reads as a drum: round, whatever box its collider is.
        if (auto* blast = o->GetComponent<kit::ExplosiveDrum>(); blast && blast->drum && s.kind == ShapeKind::Box)
            s.kind = ShapeKind::Cylinder;
        s.position = o->GetPosition();
        s.rotation = o->GetRotation();
        s.size = shape->size;
        s.color = shape->color;
        s.material = shape->material;
        // Leaves out the ground and large pieces: a box of 2 by 2 by 2 casts a shadow, while one 3
        // wide or 3 tall does not.
        s.castsShadow = s.kind != ShapeKind::Plane && std::max(s.size.x, s.size.z) < 2.5f && s.size.y < 3.0f;
        out.shapes.push_back(s);
    }

    // Widgets in the order they were made, a caption over its button; the top modal layer over
    // everything else (with a result's notice), its widgets in the order they were made. Under
    // any layer the HUD is not drawn.
    engine::Button* hovered = UiPointer::Hovered();
    engine::Button* held = UiPointer::Held();
    engine::Button* focused = Focus::Shown();
    const std::vector<engine::ModalLayer*>& layers = ModalStack::Layers();
    bool dialogUp = !layers.empty();
    drawOrder_.clear();
    for (engine::SceneObject* o : engine::Engine::Objects()) {
        if (!o->activeInTree() || o->destroyed()) continue;
        engine::Widget* any = nullptr;
        for (const auto& c : o->components())
            if ((any = dynamic_cast<engine::Widget*>(c.get()))) break;
        if (!any) continue;
        // Touch controls are known by their place in the tree: the widget is, or sits under, a
        // CanvasGroup whose direct parent carries the PlayerController.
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
        // One dialog at a time: of the layers only the top one is drawn, with the notices
        // that go with a result; a tutorial panel under the pause or a lost level waits unseen.
        if (layer && layer != layers.back() && !layer->notice) continue;
        // For an object outside every layer the search runs to the end, but its index is then
        // unused because the depth is 0.
        const auto place = std::find(layers.begin(), layers.end(), layer);
        size_t index = static_cast<size_t>(place - layers.begin());
        if (layer && layer->notice)  // over every layer of its kind, under the next kind's
            while (index + 1 < layers.size() && layers[index + 1]->kind == layer->kind) ++index;
        // Layers take even depths and notices the odd ones between. With kinds A, A, B a notice on
        // the first A climbs to index 1 and gets 5: over the second A at 4, under B at 6.
        const size_t depth = !layer ? 0 : 2 * (index + 1) + (layer->notice ? 1 : 0);
        drawOrder_.push_back({depth, o});
    }
    // The sort must be stable, since widgets of equal depth have to keep their creation order.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    const ScreenLayout& layout = ScreenLayout::Current();
    out.layout = layout;
    for (const Placed& placed : drawOrder_) {
        engine::SceneObject* o = placed.object;
        const GroupState group = GroupStateOf(o);
        if (group.alpha <= 0.001f) continue;
        // The returned reference is good only until the next add, which may move the vector's
        // elements.
        auto add = [&](WidgetKind kind, const engine::Widget& w, Color color) -> DrawWidget& {
            DrawWidget& d = out.widgets.emplace_back();
            d.kind = kind;
            d.rect = layout.Place(o, w.ScreenRect());  // where a slide has moved it, on this screen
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
                // An image over the whole canvas also takes control from the player once it is
                // dense enough: colour alpha 0.5 under a group at 0.5 gives 0.25 and counts, 0.4
                // under 0.5 does not.
                if (image->rect == engine::CanvasRect{0, 0, engine::kCanvasWidth, engine::kCanvasHeight} &&
                    image->color.a * group.alpha > 0.2f)
                    dialogUp = true;
            } else if (auto* slider = dynamic_cast<engine::Slider*>(c.get())) {
                DrawWidget& d = add(WidgetKind::Slider, *slider, Color(0.8f, 0.1f, 0.1f));
                // A value of 30 between 0 and 120 fills 0.25. An empty or reversed range fills
                // nothing instead of dividing by zero.
                const float range = slider->maxValue - slider->minValue;
                d.fill = range > 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
            } else if (auto* button = dynamic_cast<engine::Button*>(c.get())) {
                DrawWidget& d = add(WidgetKind::Button, *button, button->color);
                d.interactable = group.interactable && button->interactable;
                d.hovered = button == hovered;
                d.pressed = button == held;
                d.focused = button == focused;
            }
        }
        // Texts get a pass of their own, so a caption lands over the button or image of its object
        // whatever the order of the components.
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* text = dynamic_cast<engine::Text*>(c.get())) {
                if (text->text.empty()) continue;
                DrawWidget& d = add(WidgetKind::Text, *text, text->color);
                // words has to be a deque: growing it at the end leaves the earlier strings in
                // place, and widgets already hold views into them.
                if (out.wordsUsed == out.words.size()) out.words.emplace_back();
                d.text = platform::Texts::Shown(*text, options.language, out.words[out.wordsUsed]);
                // A slot is used up only if the shown text really lies in it; otherwise the next
                // text may write there.
                if (d.text.data() == out.words[out.wordsUsed].data()) ++out.wordsUsed;
                d.fontSize = text->fontSize;
                if (auto* button = o->GetComponent<engine::Button>(); button && !button->interactable)
                    d.interactable = false;
            }
        }
    }
    // Comes after the widget pass, because a full-canvas image found there can set dialogUp as
    // well as an open layer.
    if (dialogUp) out.playerInControl = false;
    CollectLamps(out);

    // Forget what left the scene.
    std::erase_if(tracked_, [this](const auto& entry) { return entry.second.seenFrame + 2 < frame_; });
}

}  // namespace present
