#include "frontend/audio/SpatialMix.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {
bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float DistanceGain(float distance, float minDistance, float maxDistance) {
    minDistance = std::max(minDistance, 0.0f);
    if (distance <= minDistance) return 1;
    if (distance > maxDistance) return 0;
    const float reference = std::max(minDistance, kReferenceMetres);
    return std::min(1.0f, reference / distance);
}
}  // namespace

SpatialGain Place(const engine::AudioPlay& play, engine::Vec3 listenerPosition, engine::Vec3 listenerForward) {
    const float blend = std::isfinite(play.spatialBlend) ? std::clamp(play.spatialBlend, 0.0f, 1.0f) : 0.0f;
    if (blend == 0) return {};
    // A position that is not a number is nowhere: its placed share is silent rather than loud in the centre.
    if (!Finite(play.position) || !Finite(listenerPosition)) return {1 - blend, 1, 1};

    const engine::Vec3 toSource = play.position - listenerPosition;
    const float distance = toSource.Length();
    const float near = std::isfinite(play.minDistance) ? play.minDistance : 1.0f;
    const float far = std::isfinite(play.maxDistance) ? play.maxDistance : 500.0f;
    const float gain3d = DistanceGain(distance, near, far);

    // Pan on the ground plane: right is up × forward in the engine's left-handed, y-up frame.
    float pan = 0;
    const engine::Vec3 flatForward = Finite(listenerForward)
                                         ? engine::Vec3{listenerForward.x, 0, listenerForward.z}.Normalized()
                                         : engine::Vec3{};
    const engine::Vec3 flatToSource = engine::Vec3{toSource.x, 0, toSource.z}.Normalized();
    if (flatForward.Length() > 0.5f && flatToSource.Length() > 0.5f) {
        const engine::Vec3 right = engine::Vec3::Cross(engine::Vec3::Up(), flatForward);
        pan = std::clamp(engine::Vec3::Dot(flatToSource, right), -1.0f, 1.0f);
    }
    // Equal power across the field, lifted so the centre is full in both speakers.
    const float angle = (pan * blend + 1) * 0.25f * 3.14159265f;
    const float lift = std::sqrt(2.0f);
    return {1 + (gain3d - 1) * blend, std::min(1.0f, lift * std::cos(angle)), std::min(1.0f, lift * std::sin(angle))};
}

}  // namespace frontend
