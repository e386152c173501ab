#pragma once
// One of the player's weapons: damage, rate of fire, range, magazine and
// reload. Firing casts a ray from the player's camera; a hit on something that
// takes damage (a zombie's body part, a drum) is handed to it as the player's
// attack, a hit on a loose body pushes it. With automatic fire on (one switch
// for every weapon), the weapon fires by itself whenever a zombie's flesh is in
// the crosshair, unless the camera is in its third-person view.
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace kit {

class PlayerController;

class Weapon : public engine::Component {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    std::string weaponName;
    float damage = 25.0f;
    float fireRate = 0.15f;  // seconds between shots
    float range = 150.0f;
    float force = 2.0f;  // push on a loose body, as a change of speed
    int bulletsPerClip = 12;
    int bulletsLeft = 12;
    int ammo = -1;  // rounds in reserve; -1 never runs out
    float reloadTime = 1.2f;
    engine::AudioClip fireSound;
    engine::AudioClip reloadSound;
    engine::AudioClip emptySound;

    static bool autoFire;                         // the automatic-fire switch; off when the process starts
    static constexpr float kAutoRayStart = 1.0f;  // in front of the camera
    static constexpr float kAutoRayLength = 100.0f;

    enum class Refusal { None, NoPlayer, PlayerDead, Paused, Reloading, Cooling, Empty };
    // The fire action: one shot if the weapon can shoot now. An empty magazine starts a reload.
    Refusal Fire();
    static const char* Describe(Refusal why);
    bool reloading() const { return reloading_; }
    void Reload();
    // The player's camera is in its third-person view.
    bool thirdPersonState() const;
    PlayerController* player() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine Reloading();
    engine::Ref<PlayerController> player_;
    float nextShotAt_ = 0.0f;
    // Presses of the fire button not yet fired: a click let go before the step that saw it still
    // fires once, and clicks faster than the gun fires wait their turn (up to a magazine's worth).
    int queuedShots_ = 0;
    static constexpr int kMaxQueuedShots = 12;
    bool reloading_ = false;
};

}  // namespace kit
