#pragma once
// One of the player's weapons: damage, rate of fire, range, magazine and
// reload. Firing casts a ray from the player's camera; a hit on something that
// takes damage (a zombie's body part, a drum) is handed to it as the player's
// attack, a hit on a loose body pushes it. With automatic fire on (one switch
// for every weapon), the weapon fires by itself whenever a zombie's flesh is in
// the crosshair, unless the camera is in its third-person view.
//
// With handling on (one switch for every weapon, which the window turns on) a
// gun also behaves like one in the hand: its shots scatter in a cone about the
// line of sight (narrower down the sights), each shot kicks the view up and
// along the gun's sideways pattern, climbing more over a burst and settling
// once the shots stop, its damage falls off with distance, and it is put away
// before the next one is taken out. Off, a shot goes straight down the view
// at full damage: the headless game, the console and the bot play that way.
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace kit {

class PlayerController;

// How a gun behaves in the hand while handling is on.
struct Handling {
    float spread = 0;       // degrees from the line of sight to the edge of the cone, from the hip
    float aimedSpread = 0;  // the same down the sights
    float climb = 0;        // degrees the first shot of a burst lifts the view
    float side = 0;         // degrees a shot moves it sideways at most, along the gun's pattern
    float growth = 0;       // each further shot of a burst climbs this share of `climb` more
    float settle = 10;      // degrees a second the view comes back down once the shots stop
    float fullDamageTo = 1e9f;  // metres of full damage; from there it falls evenly...
    float damageFloor = 1;      // ...to this share of the damage at the weapon's range
};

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
    Handling handling;

    static bool handlingOn;                       // off when the process starts
    static bool autoFire;                         // the automatic-fire switch; off when the process starts
    static constexpr float kAutoRayStart = 1.0f;  // in front of the camera
    static constexpr float kAutoRayLength = 100.0f;

    static constexpr int kGrowingShots = 10;        // a burst's climb grows over this many shots
    static constexpr float kBurstPause = 0.15f;     // a shot later than the rate by more begins a new burst
    // The view starts to settle this long after a shot: past the rate of a gun that fires fast (so a burst
    // climbs), soon after the shot of one that fires slowly (so it is back before the next).
    static constexpr float kSettleAfterAtMost = 0.15f, kSettlePause = 0.05f;
    static constexpr float kHolsterShare = 0.25f;   // of the reload, putting the gun away
    static constexpr float kShortestHolster = 0.2f, kLongestHolster = 0.6f;

    enum class Refusal { None, NoPlayer, PlayerDead, Paused, Reloading, Cooling, Empty, PuttingAway };
    // The fire action: one shot if the weapon can shoot now. An empty magazine starts a reload.
    Refusal Fire();
    static const char* Describe(Refusal why);
    bool reloading() const { return reloading_; }
    void Reload();
    // A hit's damage at `distance` metres: the whole of it with handling off.
    float DamageAt(float distance) const;
    // Seconds this gun takes to be put away, and as long to be taken out.
    float HolsterTime() const;
    // The weapon list puts the gun away before it switches; meanwhile it neither fires nor reloads.
    void PutAway(bool away) { puttingAway_ = away; }
    bool puttingAway() const { return puttingAway_; }
    // The last shot: where from and which way it went, and the kick it gave the view (degrees up and right).
    engine::Vec3 lastShotFrom() const { return lastShotFrom_; }
    engine::Vec3 lastShotDirection() const { return lastShotDirection_; }
    float lastKickUp() const { return lastKickUp_; }
    float lastKickRight() const { return lastKickRight_; }
    // The player's camera is in its third-person view.
    bool thirdPersonState() const;
    PlayerController* player() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine Reloading();
    engine::Vec3 Aim(const PlayerController& p) const;
    void Kick(PlayerController& p, float now);
    engine::Ref<PlayerController> player_;
    float nextShotAt_ = 0.0f;
    // Presses of the fire button not yet fired: a click let go before the step that saw it still
    // fires once, and clicks faster than the gun fires wait their turn (up to a magazine's worth).
    int queuedShots_ = 0;
    static constexpr int kMaxQueuedShots = 12;
    bool reloading_ = false;
    bool puttingAway_ = false;
    int burstShots_ = 0;  // shots so far in this burst
    float lastShotAt_ = -1e9f;
    engine::Vec3 lastShotFrom_, lastShotDirection_;
    float lastKickUp_ = 0, lastKickRight_ = 0;
};

}  // namespace kit
