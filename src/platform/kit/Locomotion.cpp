#include "platform/kit/Locomotion.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Physics.h"

namespace kit {

namespace {

using engine::Vec3;

struct Probe {
    float allowed;  // how far the walker may go, at most what was wanted
    Vec3 normal;    // of the nearest surface in the way; zero when the way is clear
};

// How far the walker may go along unit direction `dir` (at most `wanted`):
// rays from its centre line and from both flanks, so a corner that would
// graze its side stops it too.
Probe FreeDistance(const engine::SceneObject* body, Vec3 origin, Vec3 dir, float wanted, float radius,
                   std::initializer_list<float> heights) {
    const Vec3 flank = Vec3{dir.z, 0, -dir.x} * (radius * 0.9f);
    const float reach = wanted + radius + Locomotion::kSkin;
    Probe probe{wanted, {}};
    for (float h : heights) {
        const Vec3 at = origin + Vec3{0, h, 0};
        const Vec3 from[3] = {at, at + flank, at - flank};
        std::optional<engine::RaycastHit> hits[3];
        engine::Physics::RaycastBundle(from, 3, dir, reach, body, hits);
        for (const auto& hit : hits) {
            if (!hit) continue;
            const float allowed = std::max(0.0f, hit->distance - radius - Locomotion::kSkin);
            if (allowed < probe.allowed) {
                probe.allowed = allowed;
                probe.normal = hit->normal;
            }
        }
    }
    return probe;
}

}  // namespace

void Locomotion::Gather(const engine::SceneObject* body, float longest, float radius,
                        std::initializer_list<float> heights) {
    if (!body || heights.size() == 0) return;
    // A probe's ray starts at most a flank off the walker's line and runs a step and a radius on;
    // a slide starts no farther than the step it finishes. The box is a centimetre wider all round.
    const float across = longest + 2.0f * radius + kSkin + 0.01f;
    const Vec3 at = body->GetPosition();
    const auto [low, high] = std::minmax(heights);
    engine::Physics::GatherForQueries(at + Vec3{-across, low - 0.01f, -across}, at + Vec3{across, high + 0.01f, across});
}

float Locomotion::Clear(const engine::SceneObject* body, Vec3 dir, float wanted, float radius,
                       std::initializer_list<float> heights) {
    if (!body || !(wanted > 0)) return 0.0f;
    return FreeDistance(body, body->GetPosition(), dir, wanted, radius, heights).allowed;
}

float Locomotion::Move(engine::SceneObject* body, Vec3 delta, float radius, std::initializer_list<float> heights) {
    delta.y = 0;
    const float length = delta.Length();
    if (!body || !(length > 1e-6f) || !std::isfinite(length)) return 0.0f;
    const Vec3 start = body->GetPosition();
    const Vec3 dir = delta / length;
    // Most steps are clear: one probe along the whole step settles them.
    const Probe ahead = FreeDistance(body, start, dir, length, radius, heights);
    if (ahead.allowed >= length) {
        body->SetPosition(start + delta);
        return length;
    }
    // Blocked: up to the obstacle, then the rest of the step along its face,
    // so the walker slides instead of stopping dead. One more probe, not one
    // per axis: a crowd of walkers is mostly blocked walkers.
    Vec3 pos = start + dir * ahead.allowed;
    Vec3 face{ahead.normal.x, 0, ahead.normal.z};
    face = face.Normalized();
    const Vec3 rest = dir * (length - ahead.allowed);
    const Vec3 slide = rest - face * Vec3::Dot(rest, face);
    const float want = slide.Length();
    if (want > 1e-6f) {
        const Vec3 slideDir = slide / want;
        pos += slideDir * FreeDistance(body, pos, slideDir, want, radius, heights).allowed;
    }
    body->SetPosition(pos);
    return Vec3::Distance(start, pos);
}

}  // namespace kit
