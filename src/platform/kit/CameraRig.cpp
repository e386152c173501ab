/*
 * Sets the camera's position for the chosen view and works out a gun's kick on demand. Kick stores
 * a starting size and a settling time, and the readers derive the present kick from the clock, so
 * nothing needs a per-frame update.
 */
#include "platform/kit/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace kit {

float CameraRig::kickShown = 1.0f;

void CameraRig::ResetForNewProcess() { kickShown = 1.0f; }

void CameraRig::Awake() { sceneObject()->position = thirdPerson_ ? thirdPersonOffset : firstPersonOffset; }

void CameraRig::SetThirdPerson(bool on) {
    thirdPerson_ = on;
    sceneObject()->position = on ? thirdPersonOffset : firstPersonOffset;
}

void CameraRig::Kick(float up, float right, float settleAfter, float settleRate) {
    float nowUp = 0, nowRight = 0;
    // Read before the settling fields change: the new shot adds to what is left of the earlier
    // kick, not to its full size.
    KickNow(nowUp, nowRight);
    kickUp_ = std::clamp(nowUp + up, -kMostKickUp, kMostKickUp);
    kickRight_ = std::clamp(nowRight + right, -kMostKickSide, kMostKickSide);
    settleFrom_ = engine::Time::time() + std::max(settleAfter, 0.0f);
    settleRate_ = std::max(settleRate, 0.0f);
}

void CameraRig::KickNow(float& up, float& right) const {
    up = right = 0;
    const float size = std::hypot(kickUp_, kickRight_);
    if (size <= 0) return;
    // Straight back toward where the view was aimed, at the gun's rate.
    const float settled = std::max(engine::Time::time() - settleFrom_, 0.0f) * settleRate_;
    // One factor scales both axes, so the direction holds: 3 up and 4 right, 2.5 degrees settled,
    // leaves half, 1.5 and 2.
    const float left = std::max(size - settled, 0.0f) / size;
    up = kickUp_ * left;
    right = kickRight_ * left;
}

void CameraRig::ShownKick(float& up, float& right) const {
    KickNow(up, right);
    up *= kickShown;
    right *= kickShown;
}

void CameraRig::UnshownKick(float& up, float& right) const {
    KickNow(up, right);
    up *= 1 - kickShown;
    right *= 1 - kickShown;
}

}  // namespace kit
