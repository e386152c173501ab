#pragma once
// A zombie's body part. A hit on it is scaled for the location when it comes
// from the player and handed to the zombie's character damage; the player hit
// that kills a zombie through a head part from closer than 15 units counts a
// head-shot, pays 100 coins and may start the player's bullet time (a hit on a
// corpse counts nothing). This file also holds
// the game's kill step, which the kit's character damage runs on every zombie
// death: corpse re-tagged, 50 coins, the level's counters and one task done.
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/kit/DamageReceiver.h"

namespace engine {
class PhysicsBody;
}
namespace kit {
class AI;
class NpcHealth;
}  // namespace kit

class LocationDamage : public engine::Component, public kit::DamageReceiver {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    engine::Ref<kit::AI> AIComponent;  // the zombie this part belongs to
    float damageMultiplier = 1.0f;
    float damageForce = 2.75f;
    engine::AudioClip headShot;  // set on head parts only
    bool headShotState = false;
    float sloMoKillChance = 0.0f;
    float sloMoTime = 0.9f;
    engine::Ref<engine::SceneObject> hundred;
    int GiveCoins = 0;
    engine::Ref<engine::SceneObject> myTransform;
    engine::Ref<engine::PhysicsBody> thisRigidBody;

    static bool head;
    static engine::Ref<LocationDamage> instance;  // declared slot; nothing assigns it

    static constexpr float kHeadShotRange = 15.0f;

    void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos, engine::SceneObject* attacker,
                     bool isPlayer, bool isExplosion) override;

    void OnEnable() override;
    void Start() override;
    void OnContact(const engine::Collision& collision) override;

    // The kill step the kit's character damage runs (installed with this file).
    static void KillStep(kit::NpcHealth& npc);

private:
    kit::NpcHealth* Character() const;
};
