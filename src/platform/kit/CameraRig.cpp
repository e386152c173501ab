#include "platform/kit/CameraRig.h"

#include "platform/engine/SceneObject.h"

namespace kit {

void CameraRig::Awake() { sceneObject()->position = thirdPerson_ ? thirdPersonOffset : firstPersonOffset; }

void CameraRig::SetThirdPerson(bool on) {
    thirdPerson_ = on;
    sceneObject()->position = on ? thirdPersonOffset : firstPersonOffset;
}

}  // namespace kit
