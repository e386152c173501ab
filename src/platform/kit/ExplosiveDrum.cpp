#include "platform/kit/ExplosiveDrum.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PointSound.h"

namespace kit {

using engine::Vec3;

void ExplosiveDrum::ApplyDamage(float amount, Vec3, Vec3, engine::SceneObject*, bool, bool) {
    if (detonated_ || !std::isfinite(amount) || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints <= 0) Detonate();
}

void ExplosiveDrum::Detonate() {
    if (detonated_) return;
    detonated_ = true;  // first: a neighbour's blast reaching back here must not start a second one
    engine::SceneObject* self = sceneObject();
    const Vec3 centre = self->GetPosition();
    if (!explosionSound.empty()) PointSound::Play(explosionSound, centre);

    // Only this explosive's own blast fills caught_, and it cannot go off twice,
    // so a chain of blasts set off from the loop leaves the list alone.
    engine::Physics::OverlapSphere(centre, radius, caught_);
    for (size_t i = 0; i < caught_.size(); ++i) {
        engine::Collider* c = caught_[i];
        engine::SceneObject* o = c->sceneObject();
        if (o == self) continue;
        // An object with several colliders in reach takes the blast once.
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = caught_[j]->sceneObject() == o;
        if (seen) continue;
        const Vec3 to = c->WorldCenter() - centre;
        const float distance = to.Length();
        const float falloff = std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
        const Vec3 dir = distance > 1e-4f ? to / distance : Vec3::Up();
        if (auto* receiver = o->GetComponent<DamageReceiver>()) {
            receiver->ApplyDamage(damage * falloff, dir, centre, self, false, true);
        } else if (auto* player = o->GetComponent<PlayerController>()) {
            player->ApplyDamage(playerDamage * falloff);
        }
        if (engine::PhysicsBody* body = c->attachedBody(); body && !body->IsKinematic())
            body->AddForceAtPosition(dir * (force * falloff * body->mass), c->WorldCenter(),
                                     engine::ForceMode::Impulse);
    }

    if (pooled) {
        self->SetActive(false);
        return;
    }
    if (auto* collider = self->GetComponent<engine::Collider>(); collider && !drum) collider->SetEnabled(false);
    if (drum) {
        CallAfter([this] { destroythis(); }, kWreckDelay);
    } else if (auto* shape = self->GetComponent<engine::Shape>()) {
        shape->visible = false;
    }
}

void ExplosiveDrum::destroythis() {
    engine::SceneObject* self = sceneObject();
    self->tag = "no";
    SetEnabled(false);
    // The wreck keeps its collider, so it stays in sight: a burnt-out shell,
    // not an invisible wall.
    if (auto* shape = self->GetComponent<engine::Shape>()) shape->color = kWreckColor;
}

}  // namespace kit
