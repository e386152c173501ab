/*
 * Turns the frame's input into shots for one gun. Update decides whether to call Fire, which
 * checks that the gun may shoot, spends a round, casts one ray and passes the hit on as damage or
 * a push. With `handlingOn` set, Aim bends the ray and Kick then moves the view, in that order.
 * Reloading is a routine that fills the magazine after a wait, and `reloading_` and `puttingAway_`
 * hold back shots and further reloads meanwhile. The two switches and the scatter stream are
 * shared by every weapon.
 */
#include "platform/kit/Weapon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/input/Input.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/DamageReceiver.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PointSound.h"

namespace kit {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint64_t kScatterStart = 0x5eed5ca77e4ull;
uint64_t scatterState = kScatterStart;

// A float in [0, 1) from the scatter's own stream (splitmix64), apart from the game's seeded generator so that
// turning the scatter on shifts nothing else; it starts over with the process.
float NextScatter() {
    uint64_t z = (scatterState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly, so dividing by 2^24 can never round
    // up to 1.
    return static_cast<float>(z >> 40) / 16777216.0f;
}

}  // namespace

bool Weapon::autoFire = false;
bool Weapon::handlingOn = false;

void Weapon::ResetForNewProcess() {
    Weapon::autoFire = false;
    Weapon::handlingOn = false;
    // Starting the stream again makes the same shots scatter the same way after each reset.
    scatterState = kScatterStart;
}

const char* Weapon::Describe(Refusal why) {
    switch (why) {
        case Refusal::None:
            return "fired";
        case Refusal::NoPlayer:
            return "the weapon belongs to no player";
        case Refusal::PlayerDead:
            return "the player is dead";
        case Refusal::Paused:
            return "the game is paused";
        case Refusal::Reloading:
            return "the weapon is reloading";
        case Refusal::Cooling:
            return "the weapon is not ready to fire again yet";
        case Refusal::Empty:
            return "the magazine is empty";
        case Refusal::PuttingAway:
            return "the weapon is being put away";
    }
    return "";
}

PlayerController* Weapon::player() const { return player_.Get(); }

void Weapon::Awake() {
    // The search begins at the weapon's own object and stops at the nearest player above it. If
    // there is none, `player_` stays unset, Update does nothing and Fire answers NoPlayer.
    for (engine::SceneObject* o = sceneObject(); o; o = o->parent())
        if (auto* p = o->GetComponent<PlayerController>()) {
            player_ = p;
            break;
        }
}

void Weapon::OnDisable() {
    // Put away mid-reload, the routine ends with the object; the next draw starts over.
    reloading_ = false;
    puttingAway_ = false;
    // Clicks meant for this gun must not go off when it is next drawn. `nextShotAt_` is kept, so
    // switching away and back does not shorten the wait between shots.
    queuedShots_ = 0;
    burstShots_ = 0;
}

float Weapon::DamageAt(float distance) const {
    // Written as a negation so that a NaN distance also gives full damage.
    if (!handlingOn || !(distance > handling.fullDamageTo)) return damage;
    const float span = range - handling.fullDamageTo;
    // With 25 damage, full to 50 m, a range of 150 m and a floor of 0.4, a hit at 100 m is half
    // way: 25 * (1 - 0.5 * 0.6) = 17.5. A range no longer than the full-damage distance goes
    // straight to the floor.
    const float past = span > 0 ? std::min((distance - handling.fullDamageTo) / span, 1.0f) : 1.0f;
    return damage * (1 - past * (1 - handling.damageFloor));
}

float Weapon::HolsterTime() const {
    // A reload of 1.2 s gives 0.3 s; one of 4 s would give 1 s and is held to 0.6.
    return std::clamp(reloadTime * kHolsterShare, kShortestHolster, kLongestHolster);
}

Vec3 Weapon::Aim(const PlayerController& p) const {
    engine::SceneObject* cam = p.Camera();
    Quat turn = cam ? cam->GetRotation() : p.sceneObject()->GetRotation();
    // The part of the kick the view leaves out still carries the shot.
    if (const CameraRig* rig = p.Rig()) {
        float up = 0, right = 0;
        rig->UnshownKick(up, right);
        turn = turn * Quat::Euler(-up, right, 0);
    }
    const float cone = platform::Input::Current().aim ? handling.aimedSpread : handling.spread;
    // Evenly over the cone's disc: the angle off the line by the square root of a uniform draw.
    const float off = cone * std::sqrt(NextScatter()) * kPi / 180.0f;
    const float around = 2 * kPi * NextScatter();
    const float t = std::tan(off);
    return turn.Rotate(Vec3{t * std::cos(around), t * std::sin(around), 1}.Normalized());
}

void Weapon::Kick(PlayerController& p, float now) {
    // At a rate of 0.15 s, a gap of more than 0.3 s starts a new burst.
    if (now - lastShotAt_ > fireRate + kBurstPause) burstShots_ = 0;
    // `n` counts the shots before this one. With a growth of 0.1 the first climbs by `climb`, the
    // second by 1.1 times that, and the eleventh and later by twice.
    const float n = static_cast<float>(std::min(burstShots_, kGrowingShots));
    // Every gun walks the same way over a burst, each as far as its row says: right, then back left, and on.
    lastKickUp_ = handling.climb * (1 + handling.growth * n);
    // The first four shots move by about 0.89, 0.91, 0.24 and -0.61 of `side`.
    lastKickRight_ = handling.side * std::sin(1.1f + 0.9f * static_cast<float>(burstShots_));
    ++burstShots_;
    lastShotAt_ = now;
    if (CameraRig* rig = p.Rig())
        rig->Kick(lastKickUp_, lastKickRight_, std::min(fireRate, kSettleAfterAtMost) + kSettlePause, handling.settle);
}

bool Weapon::thirdPersonState() const {
    PlayerController* p = player_.Get();
    CameraRig* cam = p ? p->Rig() : nullptr;
    return cam && cam->thirdPersonActive();
}

Weapon::Refusal Weapon::Fire() {
    PlayerController* p = player_.Get();
    // The first check that fails names the refusal, and none of them costs a round.
    if (!p) return Refusal::NoPlayer;
    if (p->dead()) return Refusal::PlayerDead;
    if (engine::Time::timeScale() <= 0) return Refusal::Paused;
    if (puttingAway_) return Refusal::PuttingAway;
    if (reloading_) return Refusal::Reloading;
    const float now = engine::Time::time();
    if (now < nextShotAt_) return Refusal::Cooling;
    if (bulletsLeft <= 0) {
        if (!emptySound.empty()) PointSound::Play(emptySound, p->CameraPosition());
        Reload();
        return Refusal::Empty;
    }
    --bulletsLeft;
    nextShotAt_ = now + fireRate;
    const Vec3 origin = p->CameraPosition();
    // The direction is taken before Kick runs, so a shot is not thrown off by its own kick.
    const Vec3 dir = handlingOn ? Aim(*p) : p->CameraForward();
    if (!fireSound.empty()) PointSound::Play(fireSound, origin, {.spatialBlend = 0.0f});
    lastShotFrom_ = origin;
    lastShotDirection_ = dir;
    if (handlingOn) Kick(*p, now);

    engine::SceneObject* shooter = p->sceneObject();
    auto hit = engine::Physics::Raycast(origin, dir, range, shooter);
    if (hit) {
        // The receiver comes first: an object that takes damage is not pushed here even if it has
        // a loose body.
        if (auto* receiver = hit->sceneObject->GetComponent<DamageReceiver>()) {
            receiver->ApplyDamage(DamageAt(hit->distance), dir, shooter->GetPosition(), shooter, true, false);
        } else if (engine::PhysicsBody* body = hit->collider->attachedBody(); body && !body->IsKinematic()) {
            // Multiplying by the mass cancels it out of the impulse, so a force of 2 changes the
            // speed of a light or a heavy body by 2 alike.
            body->AddForceAtPosition(dir * (force * body->mass), hit->point, engine::ForceMode::Impulse);
        }
    }
    if (bulletsLeft == 0) Reload();
    return Refusal::None;
}

void Weapon::Reload() {
    // A reserve of exactly 0 stops a reload; a negative one is endless and passes.
    if (reloading_ || puttingAway_ || bulletsLeft >= bulletsPerClip || ammo == 0) return;
    if (!sceneObject()->activeInTree()) return;
    StartRoutine(Reloading());
}

engine::Routine Weapon::Reloading() {
    reloading_ = true;
    if (PlayerController* p = player_.Get(); p && !reloadSound.empty()) PointSound::Play(reloadSound, p->CameraPosition());
    co_await engine::WaitForSeconds(reloadTime);
    // Counted after the wait, from what the magazine holds then. An empty magazine of 12 with 5 in
    // reserve gets 5 and leaves the reserve at 0.
    const int wanted = bulletsPerClip - bulletsLeft;
    const int taken = ammo < 0 ? wanted : std::min(wanted, ammo);
    bulletsLeft += taken;
    if (ammo >= 0) ammo -= taken;
    reloading_ = false;
}

void Weapon::Update() {
    PlayerController* p = player_.Get();
    if (!p || p->dead() || puttingAway_) return;
    const platform::InputFrame& in = platform::Input::Current();
    if (in.reload) Reload();
    queuedShots_ = std::min(queuedShots_ + std::max(in.firePresses, 0), kMaxQueuedShots);
    if (in.fire || queuedShots_ > 0) {
        // A queued press waits out the gun's rate; any other refusal (empty, reloading) uses it up.
        if (Fire() != Refusal::Cooling && queuedShots_ > 0) --queuedShots_;
        // Returning here keeps automatic fire from trying a second shot in the same update.
        return;
    }
    if (!autoFire || thirdPersonState()) return;
    // This ray only decides whether to shoot; Fire casts its own from the camera, over `range` and
    // with any scatter.
    const Vec3 forward = p->CameraForward();
    auto hit = engine::Physics::Raycast(p->CameraPosition() + forward * kAutoRayStart, forward, kAutoRayLength,
                                        p->sceneObject());
    if (hit && hit->sceneObject->tag == "Flesh") Fire();
}

}  // namespace kit
