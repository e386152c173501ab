#include "platform/kit/CameraControl.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Operations.h"

namespace kit {

namespace {
const bool registered =
    (engine::Operations::Bind<CameraControl>("CameraControl", "ToggleThirdPerson", &CameraControl::ToggleThirdPerson),
     true);
}  // namespace

void CameraControl::Awake() { gameObject()->localPosition = thirdPerson_ ? thirdPersonOffset : firstPersonOffset; }

void CameraControl::SetThirdPerson(bool on) {
    thirdPerson_ = on;
    gameObject()->localPosition = on ? thirdPersonOffset : firstPersonOffset;
}

}  // namespace kit
