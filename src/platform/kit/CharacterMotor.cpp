#include "platform/kit/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Physics.h"

namespace kit {

namespace {

using engine::Vec3;

// How far the walker may go along unit direction `dir` (at most `wanted`):
// rays from its centre line and from both flanks, so a corner that would
// graze its side stops it too.
float FreeDistance(const engine::GameObject* body, Vec3 origin, Vec3 dir, float wanted, float radius,
                   std::initializer_list<float> heights) {
    const Vec3 flank = Vec3{dir.z, 0, -dir.x} * (radius * 0.9f);
    const float reach = wanted + radius + CharacterMotor::kSkin;
    float allowed = wanted;
    for (float h : heights) {
        const Vec3 at = origin + Vec3{0, h, 0};
        for (Vec3 from : {at, at + flank, at - flank}) {
            auto hit = engine::Physics::Raycast(from, dir, reach, body);
            if (hit) allowed = std::min(allowed, std::max(0.0f, hit->distance - radius - CharacterMotor::kSkin));
        }
    }
    return allowed;
}

}  // namespace

float CharacterMotor::Move(engine::GameObject* body, Vec3 delta, float radius, std::initializer_list<float> heights) {
    delta.y = 0;
    const float length = delta.Length();
    if (!body || !(length > 1e-6f) || !std::isfinite(length)) return 0.0f;
    const Vec3 start = body->GetPosition();
    const Vec3 dir = delta / length;
    // Most steps are clear: one probe along the whole step settles them.
    if (FreeDistance(body, start, dir, length, radius, heights) >= length) {
        body->SetPosition(start + delta);
        return length;
    }
    // Blocked: take each axis on its own, so the walker slides along the obstacle.
    Vec3 pos = start;
    const Vec3 axes[2] = {{delta.x, 0, 0}, {0, 0, delta.z}};
    for (const Vec3& part : axes) {
        const float want = part.Length();
        if (want < 1e-6f) continue;
        const Vec3 axisDir = part / want;
        pos += axisDir * FreeDistance(body, pos, axisDir, want, radius, heights);
    }
    body->SetPosition(pos);
    return Vec3::Distance(start, pos);
}

}  // namespace kit
