#include "combat/LocationDamage.h"

#include <string>

#include "combat/CoinBalance.h"
#include "combat/GamePlayManager.h"
#include "combat/LevelManager.h"
#include "combat/Saturating.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/AI.h"
#include "platform/kit/CharacterDamage.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/kit/OneShotSound.h"
#include "state/GameManager.h"

using engine::Debug;
using engine::GameObject;

bool LocationDamage::head = false;
engine::Ref<LocationDamage> LocationDamage::instance;

namespace {

// Living body parts carry "Flesh", which automatic fire aims at; a corpse must not.
constexpr int kRetagDepth = 9;

void TagBelow(GameObject* o, const char* tag, int depthLeft) {
    if (depthLeft == 0) return;
    for (GameObject* child : o->children()) {
        child->tag = tag;
        TagBelow(child, tag, depthLeft - 1);
    }
}

}  // namespace

void LocationDamage::ResetForNewProcess() {
    LocationDamage::head = false;
    LocationDamage::instance = nullptr;
}

kit::CharacterDamage* LocationDamage::Character() const {
    kit::AI* ai = AIComponent.Get();
    return ai ? ai->gameObject()->GetComponent<kit::CharacterDamage>() : nullptr;
}

void LocationDamage::OnEnable() {
    myTransform = gameObject();
    headShotState = false;
    head = false;
    thisRigidBody = gameObject()->GetComponent<engine::Rigidbody>();
}

void LocationDamage::Start() { head = false; }

void LocationDamage::ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos, GameObject* attacker,
                                 bool isPlayer, bool isExplosion) {
    kit::CharacterDamage* npc = Character();
    if (!npc) {
        Debug::Log(
            "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script component, "
            "please set reference in inspector.");
        return;
    }
    if (!isPlayer) {
        npc->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion, thisRigidBody.Get(),
                         damageForce);
        return;
    }
    // Only the hit that kills counts: a corpse shot in the head pays nothing.
    const bool wasAlive = npc->hitPoints > 0;
    npc->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true, isExplosion,
                     thisRigidBody.Get(), damageForce);

    // Read after the hit: for a killing one the kill step has already paid its 50.
    const GameObject* part = myTransform ? myTransform.Get() : gameObject();
    const engine::Vec3 at = part->GetPosition();
    if (!wasAlive || headShot.empty() || headShotState || npc->hitPoints > 0 || isExplosion ||
        !(engine::Vec3::Distance(at, attackerPos) < kHeadShotRange))
        return;
    kit::OneShotSound::Play(headShot, at, 0.6f, 0.0f, 1.0f, 1.0f, 500.0f);
    const float r = engine::Random::Value();
    if (sloMoKillChance >= r) {
        kit::AI* ai = AIComponent.Get();
        if (kit::FPSPlayer* player = ai ? ai->PlayerController() : nullptr) player->BulletTime(sloMoTime);
    }
    GamePlayManager::HeadShoots = SaturatingAdd(GamePlayManager::HeadShoots, 1);
    headShotState = true;
    head = true;
    GiveCoins = CoinBalance::Add(100);
    if (GameObject* popup = hundred.Get()) popup->SetActive(true);
}

void LocationDamage::OnCollisionEnter(const engine::Collision& collision) {
    kit::AI* mine = AIComponent.Get();
    if (!mine || !mine->enabled() || !collision.gameObject) return;
    auto* other = collision.gameObject->GetComponent<LocationDamage>();
    kit::AI* theirs = other ? other->AIComponent.Get() : nullptr;
    if (!theirs || theirs->enabled()) return;
    // Living zombies walk through corpses.
    engine::Physics::IgnoreCollision(collision.collider, collision.thisCollider);
}

void LocationDamage::KillStep(kit::CharacterDamage& npc) {
    GameObject* body = npc.gameObject();
    TagBelow(body, "no", kRetagDepth);
    if (GameObject* popup = npc.fifty.Get()) popup->SetActive(true);
    npc.GiveCoins = CoinBalance::Add(50);
    if (GameObject* second = body->GetChild(1))
        second->SetActive(true);
    else
        Debug::LogWarning("Kill step: " + body->name + " has no second child to show.");
    GamePlayManager::TotalEnimes = SaturatingAdd(GamePlayManager::TotalEnimes, -1);
    GameManager::Instance().TaskComplete();
    LevelManager::levelEnemies = SaturatingAdd(LevelManager::levelEnemies, -1);
    LevelManager::TotalEneimes = SaturatingAdd(LevelManager::TotalEneimes, -1);
    if (auto* marker = body->GetComponent<kit::MinimapMarker>()) marker->RemoveMarker();
    GamePlayManager::Totalkills = SaturatingAdd(GamePlayManager::Totalkills, 1);
}
