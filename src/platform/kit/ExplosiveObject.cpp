#include "platform/kit/ExplosiveObject.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/OneShotSound.h"

namespace kit {

using engine::Vec3;

void ExplosiveObject::ApplyDamage(float amount, Vec3, Vec3, engine::GameObject*, bool, bool) {
    if (detonated_ || !std::isfinite(amount) || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints <= 0) Detonate();
}

void ExplosiveObject::Detonate() {
    if (detonated_) return;
    detonated_ = true;  // first: a neighbour's blast reaching back here must not start a second one
    engine::GameObject* self = gameObject();
    const Vec3 centre = self->GetPosition();
    if (!explosionSound.empty()) OneShotSound::Play(explosionSound, centre, 1.0f, 1.0f);

    engine::Physics::OverlapSphere(centre, radius, caught_);
    // Copied: a chain of blasts reuses nobody's list but its own, yet receivers
    // may destroy objects; every object is handled once.
    std::vector<engine::GameObject*> handled;
    for (engine::Collider* c : std::vector<engine::Collider*>(caught_)) {
        engine::GameObject* o = c->gameObject();
        if (o == self || std::find(handled.begin(), handled.end(), o) != handled.end()) continue;
        handled.push_back(o);
        const Vec3 to = c->WorldCenter() - centre;
        const float distance = to.Length();
        const float falloff = std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
        const Vec3 dir = distance > 1e-4f ? to / distance : Vec3::Up();
        if (auto* receiver = o->GetComponent<DamageReceiver>()) {
            receiver->ApplyDamage(damage * falloff, dir, centre, self, false, true);
        } else if (auto* player = o->GetComponent<FPSPlayer>()) {
            player->ApplyDamage(playerDamage * falloff);
        }
        if (engine::Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic())
            body->AddForceAtPosition(dir * (force * falloff * body->mass), c->WorldCenter(), engine::ForceMode::Impulse);
    }

    if (pooled) {
        self->SetActive(false);
        return;
    }
    if (auto* collider = self->GetComponent<engine::Collider>(); collider && !drum) collider->SetEnabled(false);
    if (drum) {
        Invoke([this] { destroythis(); }, kWreckDelay);
    } else if (auto* shape = self->GetComponent<engine::Shape>()) {
        shape->visible = false;
    }
}

void ExplosiveObject::destroythis() {
    engine::GameObject* self = gameObject();
    self->tag = "no";
    SetEnabled(false);
    if (auto* shape = self->GetComponent<engine::Shape>()) shape->visible = false;
}

}  // namespace kit
