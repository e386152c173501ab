/*
 * Fires one gun straight down the player's view. Update reads the input and calls Fire for a held
 * button, or for a target under the crosshair when `autoFire` is on. Fire spends a round, casts a
 * ray and hands the hit to a DamageReceiver or pushes a loose body. Reload starts the Reloading
 * routine, and `reloading_` blocks shots until that routine fills the magazine or the weapon is
 * disabled.
 */
#include "platform/kit/WeaponBehavior.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/input/Input.h"
#include "platform/kit/CameraControl.h"
#include "platform/kit/DamageReceiver.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/OneShotSound.h"

namespace kit {

using engine::Vec3;

bool WeaponBehavior::autoFire = false;

void WeaponBehavior::ResetForNewProcess() { WeaponBehavior::autoFire = false; }

const char* WeaponBehavior::Describe(Refusal why) {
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
    }
    return "";
}

FPSPlayer* WeaponBehavior::player() const { return player_.Get(); }

void WeaponBehavior::Awake() {
    // Takes the nearest player, from this object upwards. Without one, Update returns at once and
    // Fire refuses.
    for (engine::GameObject* o = gameObject(); o; o = o->parent())
        if (auto* p = o->GetComponent<FPSPlayer>()) {
            player_ = p;
            break;
        }
}

void WeaponBehavior::OnDisable() {
    // Put away mid-reload, the routine ends with the object; the next draw starts over.
    reloading_ = false;
}

bool WeaponBehavior::thirdPersonState() const {
    FPSPlayer* p = player_.Get();
    CameraControl* cam = p ? p->CameraController() : nullptr;
    // Without a player or a camera controller this is false, so automatic fire is not held back by
    // it.
    return cam && cam->thirdPersonActive();
}

WeaponBehavior::Refusal WeaponBehavior::Fire() {
    FPSPlayer* p = player_.Get();
    if (!p) return Refusal::NoPlayer;
    if (p->dead()) return Refusal::PlayerDead;
    if (engine::Time::timeScale() <= 0) return Refusal::Paused;
    if (reloading_) return Refusal::Reloading;
    const float now = engine::Time::time();
    // A refusal here leaves the round and the ready time untouched, so a held button shoots at the
    // first update after the wait.
    if (now < nextShotAt_) return Refusal::Cooling;
    if (bulletsLeft <= 0) {
        if (!emptySound.empty()) OneShotSound::Play(emptySound, p->CameraPosition());
        Reload();
        return Refusal::Empty;
    }
    --bulletsLeft;
    // Counted from this shot and not from when the gun became ready, so late shots are never made
    // up for.
    nextShotAt_ = now + fireRate;
    const Vec3 origin = p->CameraPosition();
    const Vec3 dir = p->CameraForward();
    if (!fireSound.empty()) OneShotSound::Play(fireSound, origin, 1.0f, 0.0f);

    engine::GameObject* shooter = p->gameObject();
    auto hit = engine::Physics::Raycast(origin, dir, range, shooter);
    if (hit) {
        if (auto* receiver = hit->gameObject->GetComponent<DamageReceiver>()) {
            receiver->ApplyDamage(damage, dir, shooter->GetPosition(), shooter, true, false);
        } else if (engine::Rigidbody* body = hit->collider->attachedRigidbody(); body && !body->isKinematic()) {
            // The impulse grows with the mass, so `force` is the change of speed itself: 2 for a
            // body of 1 or of 50.
            body->AddForceAtPosition(dir * (force * body->mass), hit->point, engine::ForceMode::Impulse);
        }
    }
    // The last round starts the reload by itself, without another pull of the trigger.
    if (bulletsLeft == 0) Reload();
    return Refusal::None;
}

void WeaponBehavior::Reload() {
    // A full magazine or a reserve of 0 has nothing to load; a negative reserve never runs out.
    if (reloading_ || bulletsLeft >= bulletsPerClip || ammo == 0) return;
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(Reloading());
}

engine::Routine WeaponBehavior::Reloading() {
    reloading_ = true;
    if (FPSPlayer* p = player_.Get(); p && !reloadSound.empty()) OneShotSound::Play(reloadSound, p->CameraPosition());
    co_await engine::WaitForSeconds(reloadTime);
    const int wanted = bulletsPerClip - bulletsLeft;
    // With 3 of 12 rounds left, 9 are wanted; a reserve of 4 gives only those 4, for a magazine of
    // 7.
    const int taken = ammo < 0 ? wanted : std::min(wanted, ammo);
    bulletsLeft += taken;
    if (ammo >= 0) ammo -= taken;
    reloading_ = false;
}

void WeaponBehavior::Update() {
    FPSPlayer* p = player_.Get();
    if (!p || p->dead()) return;
    const platform::InputFrame& in = platform::Input::Current();
    if (in.reload) Reload();
    if (in.fire) {
        Fire();
        // Manual fire ends the update even when refused, so Fire is called at most once in it.
        return;
    }
    if (!autoFire || thirdPersonState()) return;
    // The probe starts ahead of the camera and only finds a target; the shot is a separate ray
    // from the camera, limited by `range`.
    const Vec3 forward = p->CameraForward();
    auto hit = engine::Physics::Raycast(p->CameraPosition() + forward * kAutoRayStart, forward, kAutoRayLength,
                                        p->gameObject());
    if (hit && hit->gameObject->tag == "Flesh") Fire();
}

}  // namespace kit
