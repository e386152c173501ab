#pragma once
// The player's camera: first-person at the eyes, or a third-person view from
// behind the shoulder. The weapons do not fire on their own in the third-person
// view. It also carries a gun's kick on the view: degrees up and to the right
// that each shot adds and that settle back once the shots stop; the player's
// controller turns the camera by the share of it the view shows.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace kit {

class CameraRig : public engine::Component {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    engine::Vec3 firstPersonOffset{0, 0.6f, 0};  // from the player's centre
    engine::Vec3 thirdPersonOffset{0.5f, 1.0f, -3.0f};

    bool thirdPersonActive() const { return thirdPerson_; }
    void SetThirdPerson(bool on);
    void ToggleThirdPerson() { SetThirdPerson(!thirdPerson_); }

    // Adds a shot's kick; from `settleAfter` seconds on the whole kick goes back at `settleRate` degrees a second.
    void Kick(float up, float right, float settleAfter, float settleRate);
    // The whole kick now, the share of it the view shows, and the rest (which only the shots feel).
    void KickNow(float& up, float& right) const;
    void ShownKick(float& up, float& right) const;
    void UnshownKick(float& up, float& right) const;
    static float kickShown;  // 1 when the process starts; less where the player asks for less motion
    static constexpr float kMostKickUp = 8.0f, kMostKickSide = 4.0f;  // degrees: a long burst climbs no further

    void Awake() override;

private:
    bool thirdPerson_ = false;
    float kickUp_ = 0, kickRight_ = 0;  // as it stood at settleFrom_
    float settleFrom_ = 0, settleRate_ = 0;
};

}  // namespace kit
