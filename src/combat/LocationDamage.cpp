/*
 * Passes hits on a body part to the zombie's health and pays out for kills. ApplyDamage finds the
 * health through the AI reference, applies the hit, then compares the state before and after it to
 * recognise a killing head-shot. KillStep runs inside that hit when the zombie dies, so its coins
 * and counters come before the head-shot award. The counters it changes belong to GamePlayManager
 * and LevelManager, which pick them up in their own updates.
 */
#include "combat/LocationDamage.h"

#include <string>

#include "combat/CoinBalance.h"
#include "combat/GamePlayManager.h"
#include "combat/LevelManager.h"
#include "combat/Saturating.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/kit/AI.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/kit/PointSound.h"
#include "state/GameManager.h"

using engine::Debug;
using engine::SceneObject;

bool LocationDamage::head = false;
engine::Ref<LocationDamage> LocationDamage::instance;

namespace {

// Living body parts carry "Flesh", which automatic fire aims at; a corpse must not.
constexpr int kRetagDepth = 9;

// Tags the children and what hangs below them, not the object passed in. With a depth of 9 the
// ninth level down is the last one changed.
void TagBelow(SceneObject* o, const char* tag, int depthLeft) {
    if (depthLeft == 0) return;
    for (SceneObject* child : o->children()) {
        child->tag = tag;
        TagBelow(child, tag, depthLeft - 1);
    }
}

}  // namespace

void LocationDamage::ResetForNewProcess() {
    LocationDamage::head = false;
    LocationDamage::instance = nullptr;
}

// The health sits on the AI's object, not on the body part, so the lookup goes through
// AIComponent; null when the part has no AI or the AI's object has no health.
kit::NpcHealth* LocationDamage::Character() const {
    kit::AI* ai = AIComponent.Get();
    return ai ? ai->sceneObject()->GetComponent<kit::NpcHealth>() : nullptr;
}

void LocationDamage::OnEnable() {
    myTransform = sceneObject();
    // Lets this part award a head-shot again after being re-enabled. The flag below is shared by
    // the whole class, so enabling one part clears it for all.
    headShotState = false;
    head = false;
    thisRigidBody = sceneObject()->GetComponent<engine::PhysicsBody>();
}

void LocationDamage::Start() { head = false; }

void LocationDamage::ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos, SceneObject* attacker,
                                 bool isPlayer, bool isExplosion) {
    kit::NpcHealth* npc = Character();
    if (!npc) {
        Debug::Log(
            "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script component, "
            "please set reference in inspector.");
        return;
    }
    // Hits that do not come from the player skip damageMultiplier and can never reach the
    // head-shot award.
    if (!isPlayer) {
        npc->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion, thisRigidBody.Get(),
                         damageForce);
        return;
    }
    // Only the hit that kills counts: a corpse shot in the head pays nothing.
    const bool wasAlive = npc->hitPoints > 0;
    // Player damage is scaled by location: 40 on a part with multiplier 2.5 arrives as 100.
    npc->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true, isExplosion,
                     thisRigidBody.Get(), damageForce);

    // Read after the hit: for a killing one the kill step has already paid its 50.
    const SceneObject* part = myTransform ? myTransform.Get() : sceneObject();
    const engine::Vec3 at = part->GetPosition();
    // All conditions must hold together: alive before and dead after the hit, a head-shot clip
    // set, not awarded yet, no explosion, and a distance below 15; exactly 15 does not count.
    if (!wasAlive || headShot.empty() || headShotState || npc->hitPoints > 0 || isExplosion ||
        !(engine::Vec3::Distance(at, attackerPos) < kHeadShotRange))
        return;
    kit::PointSound::Play(headShot, at, {.volume = 0.6f, .spatialBlend = 0.0f});
    const float r = engine::Random::Value();
    // With a chance of 0.3 a draw of 0.25 starts bullet time and 0.5 does not. The award below is
    // given either way.
    if (sloMoKillChance >= r) {
        kit::AI* ai = AIComponent.Get();
        if (kit::PlayerController* player = ai ? ai->Player() : nullptr) player->BulletTime(sloMoTime);
    }
    GamePlayManager::HeadShoots = SaturatingAdd(GamePlayManager::HeadShoots, 1);
    headShotState = true;
    head = true;
    GiveCoins = CoinBalance::Add(100);
    if (SceneObject* popup = hundred.Get()) popup->SetActive(true);
}

void LocationDamage::OnContact(const engine::Collision& collision) {
    kit::AI* mine = AIComponent.Get();
    // An enabled AI stands for a living zombie and a disabled one for a corpse, so only a living
    // part touching a corpse goes on.
    if (!mine || !mine->enabled() || !collision.sceneObject) return;
    auto* other = collision.sceneObject->GetComponent<LocationDamage>();
    kit::AI* theirs = other ? other->AIComponent.Get() : nullptr;
    if (!theirs || theirs->enabled()) return;
    // Living zombies walk through corpses.
    engine::Physics::IgnoreCollision(collision.collider, collision.thisCollider);
}

// Expects to run once per death, since each call pays coins and moves every counter by one.
void LocationDamage::KillStep(kit::NpcHealth& npc) {
    SceneObject* body = npc.sceneObject();
    TagBelow(body, "no", kRetagDepth);
    if (SceneObject* popup = npc.fifty.Get()) popup->SetActive(true);
    npc.GiveCoins = CoinBalance::Add(50);
    // Relies on the order of the body's children: index 1 is the object shown on death. A body
    // without it only logs a warning, and the counting goes on.
    if (SceneObject* second = body->GetChild(1))
        second->SetActive(true);
    else
        Debug::LogWarning("Kill step: " + body->name + " has no second child to show.");
    GamePlayManager::TotalEnimes = SaturatingAdd(GamePlayManager::TotalEnimes, -1);
    GameManager::Instance().TaskComplete();
    // Both LevelManager counters must fall together: this one reaching 0 triggers the next wave,
    // and the total sets that wave's size.
    LevelManager::levelEnemies = SaturatingAdd(LevelManager::levelEnemies, -1);
    LevelManager::TotalEneimes = SaturatingAdd(LevelManager::TotalEneimes, -1);
    if (auto* marker = body->GetComponent<kit::MinimapMarker>()) marker->RemoveMarker();
    // Feeds the reward that GamePlayManager::Update works out from kills and head-shots.
    GamePlayManager::Totalkills = SaturatingAdd(GamePlayManager::Totalkills, 1);
}
