/*
 * Puts its object at one of two local offsets, on waking and again at each change of view.
 */
#include "platform/kit/CameraControl.h"

#include "platform/engine/GameObject.h"

namespace kit {

void CameraControl::Awake() { gameObject()->localPosition = thirdPerson_ ? thirdPersonOffset : firstPersonOffset; }

void CameraControl::SetThirdPerson(bool on) {
    thirdPerson_ = on;
    gameObject()->localPosition = on ? thirdPersonOffset : firstPersonOffset;
}

}  // namespace kit
