#include "platform/kit/ExplosiveObject.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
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

    // Only this explosive's own blast fills caught_, and it cannot go off twice,
    // so a chain of blasts set off from the loop leaves the list alone.
    engine::Physics::OverlapSphere(centre, radius, caught_);
    for (size_t i = 0; i < caught_.size(); ++i) {
        engine::Collider* c = caught_[i];
        engine::GameObject* o = c->gameObject();
        if (o == self) continue;
        // An object with several colliders in reach takes the blast once.
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = caught_[j]->gameObject() == o;
        if (seen) continue;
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
            body->AddForceAtPosition(dir * (force * falloff * body->mass), c->WorldCenter(),
                                     engine::ForceMode::Impulse);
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
    // The wreck keeps its collider, so it stays in sight: a burnt-out shell,
    // not an invisible wall.
    if (auto* shape = self->GetComponent<engine::Shape>()) shape->color = kWreckColor;
}

}  // namespace kit
