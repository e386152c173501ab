#include "frontend/GunModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "frontend/ModelLooks.h"
#include "platform/engine/Curve.h"

namespace frontend {
namespace {

using present::Color;
using present::Quat;
using present::ShapeKind;
using present::Vec3;

constexpr Color kSteel{0.16f, 0.17f, 0.19f}, kDark{0.09f, 0.09f, 0.1f}, kWood{0.38f, 0.23f, 0.12f},
    kPolymer{0.2f, 0.21f, 0.18f}, kBrass{0.8f, 0.6f, 0.25f}, kGlass{0.15f, 0.25f, 0.3f};
constexpr float kScale = 0.55f;     // the parts are given at life size; held nearer, drawn smaller
constexpr float kUsualKick = 1.2f;  // degrees of a pistol shot's climb: a kick of this size moves the gun as ever
constexpr float kCaseSeconds = 0.4f;

class ModelBuilder {
public:
    ModelBuilder& Box(Vec3 at, Vec3 size, Color c, GunPart::Role role = GunPart::Body) {
        model_.parts.push_back({ShapeKind::Box, at, size, false, c, role});
        return *this;
    }
    // A tube along the barrel: its centre, diameter and length.
    ModelBuilder& Tube(Vec3 at, float diameter, float length, Color c, GunPart::Role role = GunPart::Body) {
        model_.parts.push_back({ShapeKind::Cylinder, at, {diameter, length, diameter}, true, c, role});
        return *this;
    }
    // Sights: a notch at the back, a post at the front, on the line `height` above the hand.
    ModelBuilder& Sights(float back, float front, float height) {
        model_.sightHeight = height;
        Box({0, height - 0.006f, back}, {0.022f, 0.012f, 0.008f}, kDark);
        return Box({0, height - 0.006f, front}, {0.005f, 0.014f, 0.006f}, kDark);
    }
    ModelBuilder& Ends(Vec3 muzzle, Vec3 port) {
        model_.muzzle = muzzle;
        model_.port = port;
        return *this;
    }
    GunModel Done(bool breaks = false) {
        model_.breaks = breaks;
        return std::move(model_);
    }

private:
    GunModel model_;
};

GunModel Pistol(Color grip) {
    return ModelBuilder()
        .Box({0, 0.03f, 0.05f}, {0.032f, 0.038f, 0.19f}, kSteel)  // slide
        .Box({0, 0.005f, 0.04f}, {0.03f, 0.02f, 0.15f}, kDark)    // frame
        .Tube({0, 0.03f, 0.155f}, 0.014f, 0.03f, kDark)
        .Box({0, -0.045f, -0.012f}, {0.03f, 0.1f, 0.045f}, grip)  // grip
        .Box({0, -0.05f, -0.012f}, {0.024f, 0.1f, 0.036f}, kDark, GunPart::Magazine)
        .Sights(-0.035f, 0.13f, 0.055f)
        .Ends({0, 0.03f, 0.17f}, {0.018f, 0.035f, 0.06f})
        .Done();
}

GunModel SawnOff() {
    return ModelBuilder()
        .Tube({-0.013f, 0.03f, 0.22f}, 0.026f, 0.32f, kSteel, GunPart::Break)
        .Tube({0.013f, 0.03f, 0.22f}, 0.026f, 0.32f, kSteel, GunPart::Break)
        .Box({0, 0.025f, 0.05f}, {0.05f, 0.05f, 0.09f}, kDark)       // action
        .Box({0, 0.012f, 0.17f}, {0.045f, 0.025f, 0.12f}, kWood, GunPart::Break)  // fore-end
        .Box({0, -0.04f, -0.04f}, {0.035f, 0.1f, 0.06f}, kWood)      // pistol grip
        .Box({0, 0.055f, 0.37f}, {0.005f, 0.008f, 0.005f}, kBrass, GunPart::Break)  // bead
        .Ends({0, 0.03f, 0.38f}, {0, 0.05f, 0.06f})
        .Done(true);
}

GunModel Smg() {
    return ModelBuilder()
        .Box({0, 0.02f, 0.06f}, {0.04f, 0.055f, 0.26f}, kPolymer)
        .Tube({0, 0.03f, 0.24f}, 0.018f, 0.1f, kDark)
        .Box({0, 0.0f, 0.16f}, {0.038f, 0.035f, 0.08f}, kDark)  // fore grip
        .Box({0, -0.045f, -0.01f}, {0.032f, 0.09f, 0.045f}, kPolymer)
        .Box({0, -0.085f, 0.09f}, {0.024f, 0.16f, 0.035f}, kDark, GunPart::Magazine)
        .Box({0, 0.01f, -0.16f}, {0.012f, 0.04f, 0.16f}, kSteel)  // wire stock
        .Box({0, -0.005f, -0.24f}, {0.03f, 0.07f, 0.012f}, kSteel)
        .Sights(-0.05f, 0.2f, 0.065f)
        .Ends({0, 0.03f, 0.29f}, {0.022f, 0.03f, 0.08f})
        .Done();
}

GunModel Rifle(float barrel, Color stock, bool carryHandle) {
    ModelBuilder b;
    b.Box({0, 0.02f, 0.06f}, {0.045f, 0.065f, 0.34f}, kSteel)            // receiver
        .Box({0, 0.02f, 0.3f}, {0.05f, 0.055f, 0.16f}, kPolymer)         // handguard
        .Tube({0, 0.03f, 0.38f + barrel / 2}, 0.018f, barrel, kDark)
        .Box({0, -0.05f, -0.03f}, {0.034f, 0.1f, 0.045f}, kPolymer)      // grip
        .Box({0, -0.1f, 0.1f}, {0.03f, 0.17f, 0.06f}, kDark, GunPart::Magazine)
        .Box({0, 0.0f, -0.24f}, {0.04f, 0.09f, 0.24f}, stock);           // stock
    if (carryHandle) b.Box({0, 0.07f, 0.03f}, {0.02f, 0.025f, 0.14f}, kSteel);
    return b.Sights(-0.06f, 0.34f, carryHandle ? 0.1f : 0.075f)
        .Ends({0, 0.03f, 0.38f + barrel}, {0.025f, 0.035f, 0.1f})
        .Done();
}

GunModel Shotgun() {
    return ModelBuilder()
        .Box({0, 0.02f, 0.04f}, {0.045f, 0.06f, 0.22f}, kSteel)
        .Tube({0, 0.035f, 0.38f}, 0.024f, 0.5f, kSteel)
        .Tube({0, 0.008f, 0.33f}, 0.02f, 0.4f, kDark)                       // tube magazine
        .Box({0, 0.008f, 0.3f}, {0.05f, 0.04f, 0.14f}, kWood, GunPart::Pump)
        .Box({0, -0.045f, -0.05f}, {0.034f, 0.09f, 0.05f}, kWood)
        .Box({0, -0.01f, -0.24f}, {0.042f, 0.09f, 0.3f}, kWood)
        .Box({0, 0.052f, 0.6f}, {0.005f, 0.01f, 0.005f}, kBrass)
        .Ends({0, 0.035f, 0.63f}, {0.025f, 0.03f, 0.06f})
        .Done();
}

GunModel Sniper() {
    return ModelBuilder()
        .Box({0, 0.02f, 0.06f}, {0.042f, 0.055f, 0.3f}, kSteel)
        .Tube({0, 0.03f, 0.52f}, 0.02f, 0.62f, kDark)
        .Tube({0, 0.03f, 0.84f}, 0.032f, 0.05f, kDark)                  // muzzle brake
        .Tube({0, 0.095f, 0.08f}, 0.04f, 0.28f, kDark)                   // scope
        .Tube({0, 0.095f, 0.225f}, 0.05f, 0.02f, kGlass)
        .Box({0, 0.065f, 0.08f}, {0.02f, 0.02f, 0.1f}, kSteel)            // mounts
        .Box({0.035f, 0.03f, 0.0f}, {0.03f, 0.012f, 0.012f}, kSteel)      // bolt handle
        .Box({0, -0.045f, 0.08f}, {0.03f, 0.06f, 0.07f}, kDark, GunPart::Magazine)
        .Box({0, -0.02f, -0.1f}, {0.045f, 0.1f, 0.3f}, kWood)
        .Box({0, -0.03f, 0.28f}, {0.045f, 0.05f, 0.3f}, kWood)           // fore-end
        .Ends({0, 0.03f, 0.87f}, {0.025f, 0.03f, 0.05f})
        .Done();
}

GunModel MachineGun() {
    return ModelBuilder()
        .Box({0, 0.025f, 0.08f}, {0.06f, 0.08f, 0.4f}, kSteel)
        .Tube({0, 0.035f, 0.5f}, 0.024f, 0.45f, kDark)
        .Tube({0, 0.035f, 0.4f}, 0.04f, 0.22f, kPolymer)                 // barrel shroud
        .Box({0, 0.08f, 0.1f}, {0.025f, 0.03f, 0.16f}, kSteel)           // carry handle
        .Box({0, -0.05f, -0.03f}, {0.036f, 0.1f, 0.05f}, kPolymer)
        .Box({0, -0.08f, 0.12f}, {0.1f, 0.1f, 0.1f}, kDark, GunPart::Magazine)  // box of belted rounds
        .Box({0, 0.0f, -0.26f}, {0.05f, 0.1f, 0.24f}, kPolymer)
        .Sights(-0.04f, 0.42f, 0.1f)
        .Ends({0, 0.035f, 0.73f}, {0.035f, 0.04f, 0.14f})
        .Done();
}

engine::Curve Keys(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<engine::Keyframe> k;
    for (const auto& [t, v] : keys) k.push_back({t, v, 0, 0});
    return engine::Curve(std::move(k));
}

// The reload over its whole length (time 0..1): the gun comes in and tips toward the eye, the magazine drops,
// a fresh one comes up into it, the gun comes back.
struct ReloadCurves {
    engine::Curve dip = Keys({{0, 0}, {0.15f, 0.06f}, {0.85f, 0.06f}, {1, 0}});
    engine::Curve tip = Keys({{0, 0}, {0.18f, 28}, {0.82f, 28}, {1, 0}});
    engine::Curve magazine = Keys({{0, 0}, {0.15f, 0}, {0.32f, 0.3f}, {0.55f, 0.2f}, {0.75f, 0}});
    engine::Curve breakOpen = Keys({{0, 0}, {0.18f, 38}, {0.8f, 38}, {0.92f, 0}});
};

}  // namespace

const GunModel& GunModelFor(std::string_view name) {
    static const GunModel sidearm = Pistol(kPolymer), pistol = Pistol(kWood), sawnOff = SawnOff(), smg = Smg(),
                          carbine = Rifle(0.16f, kPolymer, false), shotgun = Shotgun(), rifle = Rifle(0.24f, kWood, true),
                          sniper = Sniper(), lmg = MachineGun(), heavy = Rifle(0.32f, kDark, false);
    if (name == "Sidearm") return sidearm;
    if (name == "Gun0") return pistol;
    if (name == "Sawn-off") return sawnOff;
    if (name == "Gun1") return smg;
    if (name == "Gun2") return carbine;
    if (name == "Gun3") return shotgun;
    if (name == "Gun4") return rifle;
    if (name == "Gun5") return sniper;
    if (name == "Gun6") return lmg;
    if (name == "Gun7") return heavy;
    return rifle;
}

GunPose PoseGun(const present::HeldGun& gun) {
    static const ReloadCurves reload;
    const GunModel& model = GunModelFor(gun.name);
    GunPose p;
    // Held low and to the right, or up at the eye with the sights on the view's centre line.
    p.offset = gun.aiming ? Vec3{0, -model.sightHeight * kScale, 0.3f} : Vec3{0.17f, -0.15f, 0.36f};
    float pitch = 0, roll = 0, yaw = 0;
    if (gun.sinceDrawn >= 0 && gun.sinceDrawn < gun.drawSeconds) {
        const float left = 1 - gun.sinceDrawn / gun.drawSeconds;
        p.offset.y -= 0.25f * left * left;
        pitch += 45 * left * left;
    }
    // Put away the way it came: down out of the view, the muzzle dropping.
    if (gun.putAway > 0) {
        p.offset.y -= 0.25f * gun.putAway * gun.putAway;
        pitch += 45 * gun.putAway * gun.putAway;
    }
    if (gun.reload > 0) {
        // Brought in toward the middle and turned up, the magazine well toward the eye.
        const float in = reload.dip.Evaluate(gun.reload);
        p.offset.x -= in;
        p.offset.y += 0.4f * in;
        roll += reload.tip.Evaluate(gun.reload);
        pitch -= 0.35f * reload.tip.Evaluate(gun.reload);
        p.magazine = reload.magazine.Evaluate(gun.reload);
        p.magazineIn = gun.reload < 0.32f || gun.reload > 0.55f;
        p.breakOpen = model.breaks ? reload.breakOpen.Evaluate(gun.reload) : 0;
    }
    // A shot kicks the muzzle up and the gun back into the hand, as hard as it kicked the view (a burst's later
    // shots harder) and aside the way the view went; a pump is racked after it.
    const float hard = gun.kickUp > 0 ? std::clamp(gun.kickUp / kUsualKick, 0.5f, 2.5f) : 1.0f;
    pitch -= (gun.aiming ? 3.0f : 7.0f) * gun.recoil * hard;
    yaw += 4.0f * gun.recoil * gun.kickRight;
    p.offset.z -= 0.05f * gun.recoil * hard;
    if (gun.sinceShot >= 0.12f && gun.sinceShot < 0.5f)
        p.pump = 0.09f * std::sin((gun.sinceShot - 0.12f) / 0.38f * 3.14159265f);
    p.rotation = Quat::AngleAxis(yaw, Vec3::Up()) * Quat::AngleAxis(pitch, Vec3::Right()) *
                 Quat::AngleAxis(-roll, Vec3::Forward());
    return p;
}

void ShowcaseShapes(std::string_view name, Quat turn, std::vector<present::DrawShape>& out, float& radius) {
    const GunModel& model = GunModelFor(name);
    const Quat alongZ = Quat::AngleAxis(90, Vec3::Right());
    // A part's reach from its centre, taken as the same along every axis: enough to find the gun's middle.
    Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const GunPart& part : model.parts) {
        const float half = std::max({part.size.x, part.size.y, part.size.z}) / 2;
        low = {std::min(low.x, part.at.x - half), std::min(low.y, part.at.y - half), std::min(low.z, part.at.z - half)};
        high = {std::max(high.x, part.at.x + half), std::max(high.y, part.at.y + half),
                std::max(high.z, part.at.z + half)};
    }
    const Vec3 middle = model.parts.empty() ? Vec3{} : (low + high) * 0.5f;
    radius = model.parts.empty() ? 0.1f : (high - low).Length() / 2;
    for (const GunPart& part : model.parts) {
        present::DrawShape s;
        s.kind = part.kind;
        s.position = turn.Rotate(part.at - middle);
        s.rotation = part.alongBarrel ? turn * alongZ : turn;
        s.size = part.size;
        s.color = part.color;
        s.castsShadow = false;
        out.push_back(s);
    }
}

void GunShapes(const present::HeldGun& gun, Vec3 eye, Quat camera, std::vector<present::DrawShape>& out) {
    const GunModel& model = GunModelFor(gun.name);
    const GunPose pose = PoseGun(gun);
    const Quat alongZ = Quat::AngleAxis(90, Vec3::Right());  // a cylinder's axis laid along the barrel
    // Barrels tip down about the hinge in front of the action.
    const Vec3 hinge{0, 0.01f, 0.1f};
    const Quat broken = Quat::AngleAxis(pose.breakOpen, Vec3::Right());
    auto place = [&](Vec3 local, Quat rotation, Vec3 size, present::ShapeKind kind, Color color) {
        present::DrawShape s;
        s.kind = kind;
        s.position = eye + camera.Rotate(pose.offset + pose.rotation.Rotate(local * kScale));
        s.rotation = camera * pose.rotation * rotation;
        s.size = size * kScale;
        s.color = color;
        s.castsShadow = false;
        out.push_back(s);
    };
    const std::vector<GunPart> none;  // a mod's model stands in for the parts (ModelLooks); the spent case still flies
    for (const GunPart& part : DrawnFromModel(gun) ? none : model.parts) {
        Vec3 at = part.at;
        Quat turn = part.alongBarrel ? alongZ : Quat{};
        if (part.role == GunPart::Magazine) {
            if (!pose.magazineIn) continue;
            at.y -= pose.magazine;
        }
        if (part.role == GunPart::Pump) at.z -= pose.pump;
        if (part.role == GunPart::Break) {
            at = hinge + broken.Rotate(at - hinge);
            turn = broken * turn;
        }
        place(at, turn, part.size, part.kind, part.color);
    }
    // The spent case, thrown up and to the right from the port.
    if (!model.breaks && gun.sinceShot >= 0 && gun.sinceShot < kCaseSeconds) {
        const float t = gun.sinceShot;
        const Vec3 at = model.port + Vec3{1.4f * t, 1.1f * t - 4.9f * t * t, -0.3f * t};
        place(at, Quat::AngleAxis(900 * t, Vec3::Forward()) * alongZ, {0.01f, 0.025f, 0.01f}, present::ShapeKind::Cylinder,
              kBrass);
    }
}

}  // namespace frontend
