#include "platform/kit/NpcHealth.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/kit/AI.h"
#include "platform/kit/PointSound.h"

namespace kit {

float NpcHealth::hipointhalthbar = 0.0f;

std::function<void(NpcHealth&)>& NpcHealth::KillStep() {
    static std::function<void(NpcHealth&)> step;
    return step;
}

void NpcHealth::ResetForNewProcess() { NpcHealth::hipointhalthbar = 0.0f; }

// Only the living publish: a corpse at 0 would empty the bar while others still fight.
void NpcHealth::Update() {
    if (hitPoints > 0) hipointhalthbar = hitPoints;
}

void NpcHealth::ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3, engine::SceneObject*, bool, bool,
                                  engine::PhysicsBody* hitBody, float bodyForce) {
    if (hitPoints <= 0 || !std::isfinite(damage)) return;
    hitPoints -= damage;
    if (hitPoints > 0) return;
    hitPoints = 0;
    dead_ = true;
    hipointhalthbar = 0;  // the bar empties with the death; a zombie still standing fills it again next frame
    if (KillStep()) KillStep()(*this);
    Die(attackDir, hitBody, bodyForce);
}

void NpcHealth::Die(engine::Vec3 attackDir, engine::PhysicsBody* hitBody, float bodyForce) {
    engine::SceneObject* self = sceneObject();
    if (auto* mind = self->GetComponent<AI>()) mind->SetEnabled(false);
    if (!dieSound.empty()) PointSound::Play(dieSound, self->GetPosition());
    // Every part goes loose before the push, so the hit part flies from a body that falls with it.
    for (engine::PhysicsBody* part : self->GetComponentsInChildren<engine::PhysicsBody>()) part->SetKinematic(false);
    const engine::Vec3 dir = attackDir.Normalized();
    if (hitBody && std::isfinite(bodyForce) && dir.Length() > 0.5f)
        hitBody->AddForceAtPosition(dir * (bodyForce * hitBody->mass), hitBody->sceneObject()->GetPosition(),
                                    engine::ForceMode::Impulse);
    if (removeBodyAfter > 0) {
        engine::Ref<engine::SceneObject> corpse = self;
        CallAfter([corpse] { engine::Engine::Destroy(corpse.Get()); }, removeBodyAfter);
    }
}

}  // namespace kit
