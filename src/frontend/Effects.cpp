/*
 * Recomputes the blood from scratch on each call. AddBlood seeds a Scramble per zombie and event,
 * draws a throw and a size for each drop, and Drop works out from the age alone where it is now.
 * Nothing is kept between calls, so a drop holds its arc as long as its seed and the order of the
 * draws stay the same.
 */
#include "frontend/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frontend {
namespace {

using present::DrawShape;
using present::DrawZombie;
using present::ShapeKind;
using present::Vec3;

constexpr float kGravity = 9.8f;
constexpr float kSpurtSeconds = 0.5f;
constexpr float kBurstSeconds = 1.2f;
constexpr int kSpurtDrops = 7;
constexpr int kBurstDrops = 22, kBurstBits = 6;
constexpr float kLyingFor = 4.0f;  // seconds the burst's drops stay on the ground

// Linear congruential generator: the unsigned state wraps at 2^32, and the upper 24 bits over 2^24
// give 0 up to, but not including, 1.
struct Scramble {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    Vec3 Spread() { return {Next() * 2 - 1, Next() * 2 - 1, Next() * 2 - 1}; }
};

// One drop thrown from `from` at `velocity`, `t` seconds ago: in the air, then flat where it landed.
void Drop(std::vector<DrawShape>& out, Vec3 from, Vec3 velocity, float t, float size, bool bit) {
    Vec3 at = from + velocity * t;
    at.y -= 0.5f * kGravity * t * t;
    DrawShape s;
    s.kind = bit ? ShapeKind::Box : ShapeKind::Sphere;
    s.size = {size, size, size};
    if (at.y < 0.02f) {
        // Landed: where its arc met the ground, flattened to a splash.
        const float a = 0.5f * kGravity, b = -velocity.y, c = -(from.y - 0.02f);
        // The later root of a*t^2 + b*t + c = 0. From 1.62 m with no upward speed, c is -1.6 and
        // the root is 5.6 / 9.8, about 0.57 s.
        const float land = (-b + std::sqrt(std::max(b * b - 4 * a * c, 0.0f))) / (2 * a);
        at = from + velocity * land;
        at.y = 0.025f;
        s.size = {size * 2.2f, 0.01f, size * 2.2f};
    }
    s.position = at;
    s.color = bit ? engine::Color(0.3f, 0.05f, 0.05f) : engine::Color(0.45f, 0.02f, 0.02f);
    s.castsShadow = false;
    out.push_back(s);
}

}  // namespace

void AddBlood(const std::vector<DrawZombie>& zombies, std::vector<DrawShape>& out) {
    for (const DrawZombie& z : zombies) {
        if (z.hitPart != present::ZombieBodyPart::None && z.sinceHit >= 0 && z.sinceHit < kSpurtSeconds) {
            const present::ZombiePart& part = z.hitPart == present::ZombieBodyPart::Head   ? z.head
                                              : z.hitPart == present::ZombieBodyPart::Legs ? z.legs
                                                                                            : z.torso;
            // On the side the shot came from, spurting back toward it.
            const Vec3 from = part.position - z.hitDirection * (part.size.z * 0.5f);
            Scramble r{z.identity ^ static_cast<uint32_t>((z.time - z.sinceHit) * 1000)};
            for (int i = 0; i < kSpurtDrops; ++i) {
                const Vec3 v = z.hitDirection * -1.2f + r.Spread() * 1.1f + Vec3{0, 1.2f, 0};
                Drop(out, from, v, z.sinceHit, 0.03f + 0.03f * r.Next(), false);
            }
        }
        if (z.dead && z.headShot && z.sinceDeath < kBurstSeconds + kLyingFor) {
            Scramble r{z.identity * 2654435761u + 7u};
            const Vec3 from = z.head.position;
            for (int i = 0; i < kBurstDrops + kBurstBits; ++i) {
                const bool bit = i >= kBurstDrops;
                const Vec3 v = r.Spread() * 2.4f + Vec3{0, 2.0f, 0} + z.hitDirection * 1.5f;
                const float size = bit ? 0.05f + 0.04f * r.Next() : 0.035f + 0.045f * r.Next();
                // The age stops at 1.2 s though the burst is drawn until 5.2 s. After a level
                // shot, the highest throw, 4.4 m/s up from 1.6 m, is by then 0.18 m below ground
                // and so lies landed; a shorter kBurstSeconds could leave it hanging.
                Drop(out, from, v, std::min(z.sinceDeath, kBurstSeconds), size, bit);
            }
        }
    }
}

}  // namespace frontend
