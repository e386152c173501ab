#pragma once
// Small value types shared by the engine, the kit and the game: positions,
// rotations (unit quaternions) and colours; and where a ray enters a box.
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const { float l = Length(); return l > 1e-12f ? *this / l : Vec3{}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

// Unit quaternion. Euler angles are in degrees, applied yaw (Y), pitch (X), roll (Z).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        float h = degrees * 3.14159265358979f / 360.0f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quat Euler(float pitchX, float yawY, float rollZ) {
        return AngleAxis(yawY, Vec3::Up()) * AngleAxis(pitchX, Vec3::Right()) * AngleAxis(rollZ, Vec3::Forward());
    }
    // Rotation that turns +Z toward dir, keeping +Y as close to up as it can.
    static Quat LookRotation(Vec3 dir) {
        Vec3 d = dir.Normalized();
        if (d.Length() < 0.5f) return {};
        float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265358979f;
        float pitch = -std::asin(d.y < -1 ? -1 : (d.y > 1 ? 1 : d.y)) * 180.0f / 3.14159265358979f;
        return Euler(pitch, yaw, 0);
    }
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    constexpr Vec3 Rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    Vec3 Forward() const { return Rotate(Vec3::Forward()); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
};

// Where a ray enters a box centred on the origin of its own frame (origin and direction given in that frame,
// `half` the box's half extents): the distance along the direction in `t` (in units of the direction's
// length), the axis (0 x, 1 y, 2 z) of the face it enters by and that face's side (-1 or +1). False when it
// misses, when the box lies behind, or when it starts inside (there is no face to enter by). The physics'
// ray casts and the drawing's traces ask the same question and must get the same answer.
inline bool RayEntersBox(Vec3 origin, Vec3 dir, Vec3 half, float& t, int& axis, float& side) {
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z}, h[3] = {half.x, half.y, half.z};
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    axis = -1;
    side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            side = s;
        }
        tExit = t2 < tExit ? t2 : tExit;
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tEnter < 0.0f) return false;
    t = tEnter;
    return true;
}

}  // namespace engine
