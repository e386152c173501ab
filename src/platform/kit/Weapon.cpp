#include "platform/kit/Weapon.h"

#include <algorithm>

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

using engine::Vec3;

bool Weapon::autoFire = false;

void Weapon::ResetForNewProcess() { Weapon::autoFire = false; }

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
    }
    return "";
}

PlayerController* Weapon::player() const { return player_.Get(); }

void Weapon::Awake() {
    for (engine::SceneObject* o = sceneObject(); o; o = o->parent())
        if (auto* p = o->GetComponent<PlayerController>()) {
            player_ = p;
            break;
        }
}

void Weapon::OnDisable() {
    // Put away mid-reload, the routine ends with the object; the next draw starts over.
    reloading_ = false;
    queuedShots_ = 0;
}

bool Weapon::thirdPersonState() const {
    PlayerController* p = player_.Get();
    CameraRig* cam = p ? p->Rig() : nullptr;
    return cam && cam->thirdPersonActive();
}

Weapon::Refusal Weapon::Fire() {
    PlayerController* p = player_.Get();
    if (!p) return Refusal::NoPlayer;
    if (p->dead()) return Refusal::PlayerDead;
    if (engine::Time::timeScale() <= 0) return Refusal::Paused;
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
    const Vec3 dir = p->CameraForward();
    if (!fireSound.empty()) PointSound::Play(fireSound, origin, {.spatialBlend = 0.0f});

    engine::SceneObject* shooter = p->sceneObject();
    auto hit = engine::Physics::Raycast(origin, dir, range, shooter);
    if (hit) {
        if (auto* receiver = hit->sceneObject->GetComponent<DamageReceiver>()) {
            receiver->ApplyDamage(damage, dir, shooter->GetPosition(), shooter, true, false);
        } else if (engine::PhysicsBody* body = hit->collider->attachedBody(); body && !body->IsKinematic()) {
            body->AddForceAtPosition(dir * (force * body->mass), hit->point, engine::ForceMode::Impulse);
        }
    }
    if (bulletsLeft == 0) Reload();
    return Refusal::None;
}

void Weapon::Reload() {
    if (reloading_ || bulletsLeft >= bulletsPerClip || ammo == 0) return;
    if (!sceneObject()->activeInTree()) return;
    StartRoutine(Reloading());
}

engine::Routine Weapon::Reloading() {
    reloading_ = true;
    if (PlayerController* p = player_.Get(); p && !reloadSound.empty()) PointSound::Play(reloadSound, p->CameraPosition());
    co_await engine::WaitForSeconds(reloadTime);
    const int wanted = bulletsPerClip - bulletsLeft;
    const int taken = ammo < 0 ? wanted : std::min(wanted, ammo);
    bulletsLeft += taken;
    if (ammo >= 0) ammo -= taken;
    reloading_ = false;
}

void Weapon::Update() {
    PlayerController* p = player_.Get();
    if (!p || p->dead()) return;
    const platform::InputFrame& in = platform::Input::Current();
    if (in.reload) Reload();
    queuedShots_ = std::min(queuedShots_ + std::max(in.firePresses, 0), kMaxQueuedShots);
    if (in.fire || queuedShots_ > 0) {
        // A queued press waits out the gun's rate; any other refusal (empty, reloading) uses it up.
        if (Fire() != Refusal::Cooling && queuedShots_ > 0) --queuedShots_;
        return;
    }
    if (!autoFire || thirdPersonState()) return;
    const Vec3 forward = p->CameraForward();
    auto hit = engine::Physics::Raycast(p->CameraPosition() + forward * kAutoRayStart, forward, kAutoRayLength,
                                        p->sceneObject());
    if (hit && hit->sceneObject->tag == "Flesh") Fire();
}

}  // namespace kit
