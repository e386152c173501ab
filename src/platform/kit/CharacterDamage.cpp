#include "platform/kit/CharacterDamage.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/AI.h"
#include "platform/kit/OneShotSound.h"

namespace kit {

float CharacterDamage::hipointhalthbar = 0.0f;

std::function<void(CharacterDamage&)>& CharacterDamage::KillStep() {
    static std::function<void(CharacterDamage&)> step;
    return step;
}

void CharacterDamage::ResetForNewProcess() { CharacterDamage::hipointhalthbar = 0.0f; }

// Only the living publish: a corpse at 0 would empty the bar while others still fight.
void CharacterDamage::Update() {
    if (hitPoints > 0) hipointhalthbar = hitPoints;
}

void CharacterDamage::ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3, engine::GameObject*, bool, bool,
                                  engine::Rigidbody* hitBody, float bodyForce) {
    if (hitPoints <= 0 || !std::isfinite(damage)) return;
    hitPoints -= damage;
    if (hitPoints > 0) return;
    hitPoints = 0;
    dead_ = true;
    hipointhalthbar = 0;  // the bar empties with the death; a zombie still standing fills it again next frame
    if (KillStep()) KillStep()(*this);
    Die(attackDir, hitBody, bodyForce);
}

void CharacterDamage::Die(engine::Vec3 attackDir, engine::Rigidbody* hitBody, float bodyForce) {
    engine::GameObject* self = gameObject();
    if (auto* mind = self->GetComponent<AI>()) mind->SetEnabled(false);
    if (!dieSound.empty()) OneShotSound::Play(dieSound, self->GetPosition());
    // Every part goes loose before the push, so the hit part flies from a body that falls with it.
    for (engine::Rigidbody* part : self->GetComponentsInChildren<engine::Rigidbody>()) part->SetKinematic(false);
    const engine::Vec3 dir = attackDir.Normalized();
    if (hitBody && std::isfinite(bodyForce) && dir.Length() > 0.5f)
        hitBody->AddForceAtPosition(dir * (bodyForce * hitBody->mass), hitBody->gameObject()->GetPosition(),
                                    engine::ForceMode::Impulse);
    if (removeBodyAfter > 0) {
        engine::Ref<engine::GameObject> corpse = self;
        Invoke([corpse] { engine::Engine::Destroy(corpse.Get()); }, removeBodyAfter);
    }
}

}  // namespace kit
