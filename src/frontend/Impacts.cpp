/*
 * Turns each new shot into a mark and a burst of debris on the drawn surface it meets. Frame spots
 * the shot from the gun's own clock, has Trace find the nearest face through IntoBox, and stores
 * the hit and a mark in a ring. AddShapes then builds shapes from that stored state alone. Debris
 * is not simulated from frame to frame: its place follows from the hit point and the time since
 * the shot.
 */
#include "frontend/Impacts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frontend/Textures.h"

namespace frontend {
namespace {

using present::Color;
using present::DrawShape;
using present::Quat;
using present::ShapeKind;
using present::Vec3;

constexpr float kReach = 150.0f;
constexpr int kDebris = 9;

// Where a ray enters a box (centre, turn, full size), with the face's outward normal; negative when it misses.
float IntoBox(Vec3 origin, Vec3 dir, Vec3 centre, Quat turn, Vec3 size, Vec3& normal) {
    // The ray is taken into the box's own space, where the faces lie square to the axes. It is
    // inside the box between its latest entry and its earliest exit over the three pairs of faces.
    const Quat back = turn.Inverse();
    const Vec3 o = back.Rotate(origin - centre), d = back.Rotate(dir);
    const float half[3] = {size.x / 2, size.y / 2, size.z / 2};
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    float enter = 0, leave = 1e9f;
    int axis = -1;
    float side = 0;
    for (int a = 0; a < 3; ++a) {
        // Parallel to this pair of faces: dividing would blow up, so the ray either misses
        // outright or the pair sets no limit.
        if (std::abs(ds[a]) < 1e-9f) {
            if (std::abs(os[a]) > half[a]) return -1;
            continue;
        }
        // With half 1, origin -3 and direction 1, t0 is 2, t1 is 4 and the side is -1. From origin
        // 3 with direction -1 they come out as 4 and 2, so they swap and the side is +1. Either
        // way the normal faces back along the ray.
        float t0 = (-half[a] - os[a]) / ds[a], t1 = (half[a] - os[a]) / ds[a];
        float s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = a;
            side = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return -1;
    }
    if (axis < 0) return -1;  // starting inside: no face to strike
    Vec3 n{axis == 0 ? side : 0, axis == 1 ? side : 0, axis == 2 ? side : 0};
    normal = turn.Rotate(n);
    return enter;
}

Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, 1}; }

}  // namespace

bool Impacts::Trace(const present::DrawView& view, Vec3 from, Vec3 dir, float reach, Hit& hit) {
    // A hit must be nearer than this, so a surface exactly at `reach` does not count. `hit` may
    // already be filled when a zombie makes the result false; read it only on true.
    float nearest = reach;
    bool found = false;
    for (const DrawShape& s : view.shapes) {
        // See-through things and the small shadowless props (the coin pop-ups) let the shot by.
        if (s.color.a < 0.99f) continue;
        if (!s.castsShadow && s.kind != ShapeKind::Plane && std::max(s.size.x, s.size.z) < 2.5f) continue;
        if (s.kind == ShapeKind::Sphere || s.kind == ShapeKind::Capsule) continue;
        // A thin plane is given 2 cm of thickness, so the ray has a slab to enter.
        const Vec3 size = s.kind == ShapeKind::Plane ? Vec3{s.size.x, std::max(s.size.y, 0.02f), s.size.z} : s.size;
        Vec3 normal;
        const float d = IntoBox(from, dir, s.position, s.rotation, size, normal);
        if (d < 0 || d >= nearest) continue;
        nearest = d;
        found = true;
        hit.point = from + dir * d;
        hit.normal = normal;
        hit.surface = SurfaceOf(s);
        hit.color = s.color;
    }
    // Tested last, against the nearest surface found, so a zombie behind a wall does not take the
    // shot.
    for (const present::DrawZombie& z : view.zombies) {
        if (z.dead) continue;
        for (const present::ZombiePart* p : {&z.legs, &z.torso, &z.head}) {
            Vec3 normal;
            const float d = IntoBox(from, dir, p->position, p->rotation, p->size, normal);
            if (d >= 0 && d < nearest) return false;  // flesh first: blood, no mark
        }
    }
    return found;
}

void Impacts::Frame(const present::DrawView& view) {
    const float since = view.gun.present ? view.gun.sinceShot : 1e9f;
    // The clock falling back means a new shot: 0.30 then 0.01 counts, 0.01 then 0.03 does not.
    const bool shot = since < lastSinceShot_ && since < 0.1f;
    lastSinceShot_ = since;
    if (hasLast_) sinceLast_ = since;
    if (!shot || !view.camera.present) return;
    Hit hit;
    // Along the shot's own line where the game scattered it, else down the view.
    const bool ownLine = view.gun.shotDirection.Length() > 0.5f;
    const Vec3 from = ownLine ? view.gun.shotFrom : view.camera.position;
    const Vec3 dir = ownLine ? view.gun.shotDirection : view.camera.rotation.Rotate(Vec3::Forward());
    if (!Trace(view, from, dir, kReach, hit)) return;
    hasLast_ = true;
    last_ = hit;
    sinceLast_ = since;
    // The mark is 4 mm thick and centred 4 mm off the face, so its underside stays 2 mm clear and
    // does not flicker against it.
    marks_[next_] = {hit.point + hit.normal * 0.004f, hit.normal, Darker(hit.color, 0.25f)};
    // After slot 47 comes slot 0, the oldest mark, while the count stays at 48.
    next_ = (next_ + 1) % kMarks;
    count_ = std::min(count_ + 1, kMarks);
}

void Impacts::AddShapes(std::vector<DrawShape>& solid, std::vector<DrawShape>& glowing) const {
    for (size_t i = 0; i < count_; ++i) {
        const Mark& m = marks_[i];
        DrawShape s;
        s.kind = ShapeKind::Box;
        // A flat dark scorch lying on the face it struck.
        const Vec3 up = Vec3::Up();
        const Vec3 axis = Vec3::Cross(up, m.normal);
        // Rounding can push the dot product just past 1, where acos gives no number; hence the
        // clamp.
        const float angle = std::acos(std::clamp(Vec3::Dot(up, m.normal), -1.0f, 1.0f)) * 180 / 3.14159265f;
        // On a floor or ceiling the cross product vanishes and gives no axis, so the turn is none
        // or a half turn.
        s.rotation = axis.Length() > 1e-4f ? Quat::AngleAxis(angle, axis) : (m.normal.y < 0 ? Quat::AngleAxis(180, Vec3::Right()) : Quat{});
        s.position = m.point;
        s.size = {0.14f, 0.004f, 0.14f};
        s.color = m.color;
        s.castsShadow = false;
        solid.push_back(s);
    }
    if (!hasLast_ || sinceLast_ < 0 || sinceLast_ >= kDebrisSeconds) return;
    const float t = sinceLast_;
    const bool metal = last_.surface == kMetal, wood = last_.surface == kPlanks;
    // Seeded from the hit point, so each frame draws the same numbers and a piece keeps its
    // direction and speed. The calls to `next` must keep their order for that.
    uint32_t seed = static_cast<uint32_t>(last_.point.x * 977 + last_.point.z * 313 + last_.point.y * 131);
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits over 2^24 give a value from 0 up to, but not including, 1.
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < kDebris; ++i) {
        const Vec3 spread{next() * 2 - 1, next() * 2 - 1, next() * 2 - 1};
        const float speed = metal ? 4.0f : wood ? 2.5f : 1.2f;
        const Vec3 v = (last_.normal * 1.2f + spread).Normalized() * (speed * (0.5f + next()));
        const float fall = metal || wood ? 4.9f : 0.6f;  // dust drifts, chips and sparks drop
        Vec3 at = last_.point + v * t;
        // At 0.4 s a chip is 0.78 below its straight path, dust about 0.1.
        at.y -= fall * t * t;
        DrawShape s;
        s.castsShadow = false;
        s.position = at;
        if (metal) {
            s.kind = ShapeKind::Sphere;
            s.size = Vec3{0.02f, 0.02f, 0.02f} * (1 - t / kDebrisSeconds);
            s.color = {1.0f, 0.85f, 0.35f, 1};
            glowing.push_back(s);
        } else if (wood) {
            s.kind = ShapeKind::Box;
            s.rotation = Quat::AngleAxis(700 * t + 90 * static_cast<float>(i), spread.Normalized());
            s.size = {0.03f, 0.012f, 0.05f};
            s.color = Darker(last_.color, 1.1f);
            solid.push_back(s);
        } else {
            s.kind = ShapeKind::Sphere;
            // Dust grows from 0.1 to 0.35 over the half second while its alpha falls from 0.65 to
            // 0, so it fades out rather than vanishing.
            const float puff = 0.1f + 0.5f * t;
            s.size = {puff, puff, puff};
            s.color = {0.62f, 0.58f, 0.5f, 0.65f * (1 - t / kDebrisSeconds)};
            solid.push_back(s);
        }
    }
}

}  // namespace frontend
