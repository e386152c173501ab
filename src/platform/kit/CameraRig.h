#pragma once
// The player's camera: first-person at the eyes, or a third-person view from
// behind the shoulder. The weapons do not fire on their own in the third-person
// view.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace kit {

class CameraRig : public engine::Component {
public:
    engine::Vec3 firstPersonOffset{0, 0.6f, 0};  // from the player's centre
    engine::Vec3 thirdPersonOffset{0.5f, 1.0f, -3.0f};

    bool thirdPersonActive() const { return thirdPerson_; }
    void SetThirdPerson(bool on);
    void ToggleThirdPerson() { SetThirdPerson(!thirdPerson_); }

    void Awake() override;

private:
    bool thirdPerson_ = false;
};

}  // namespace kit
