#pragma once
// Where a sound sits for the listener: how loud (distance) and how far left or
// right (direction), blended with the flat mix by the play's spatial blend.
// Pure arithmetic, so the table of cases in its test is what a player hears.
#include "platform/engine/Audio.h"
#include "platform/engine/Math.h"

namespace frontend {

struct SpatialGain {
    float gain = 1;  // 0..1, before the volume settings
    float left = 1;  // 0..1 per speaker; both 1 in the centre
    float right = 1;
    bool operator==(const SpatialGain&) const = default;
};

// Full volume within minDistance, then falling with distance (as 1/d from a
// reference of at least kReferenceMetres, so a zombie a few metres off is
// still plainly heard), silent beyond maxDistance. A sound straight ahead,
// behind, or on the listener is centred; one to the side is in that speaker
// only. A listener looking straight up or down hears everything centred.
SpatialGain Place(const engine::AudioPlay& play, engine::Vec3 listenerPosition, engine::Vec3 listenerForward);

inline constexpr float kReferenceMetres = 4.0f;

}  // namespace frontend
