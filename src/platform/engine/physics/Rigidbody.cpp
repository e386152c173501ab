/*
 * Ties the colliders on a scene object to one body setting and passes pushes on to the physics
 * world. Enabling it or flipping the kinematic flag refreshes every collider on the object, while
 * forces and velocity go through the first one that is in the world. Destroying it turns those in
 * the world static.
 */
#include "platform/engine/physics/Rigidbody.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsRegistry.h"

namespace engine {

void Rigidbody::RefreshColliders(const GameObject* o) {
    if (!o) return;
    for (const auto& c : o->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get())) collider->RefreshBody();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    RefreshColliders(gameObject());
}

void Rigidbody::OnEnable() { RefreshColliders(gameObject()); }

void Rigidbody::OnDestroy() {
    // Colliders that stay on the object (if it lives on) become level geometry.
    GameObject* o = gameObject();
    for (const auto& c : o->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->inWorld())
            PhysicsRegistry::Get().SetKind(collider, BodyKind::Static, 1.0f);
}

Collider* Rigidbody::FirstCollider() const {
    const GameObject* o = gameObject();
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->inWorld()) return collider;
    return nullptr;
}

bool Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    Collider* c = FirstCollider();
    // The null test comes first because the centre is read from the collider.
    return c && AddForceAtPosition(force, c->WorldCenter(), mode);
}

bool Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    Collider* c = FirstCollider();
    if (!c || kinematic_) return false;
    PhysicsWorld& world = Physics::World();
    // An impulse changes the velocity at once, whereas any other mode lasts only through the next
    // Step that advances time, so a steady push must be repeated.
    return mode == ForceMode::Impulse ? world.ApplyImpulse(c->id(), force, position)
                                      : world.ApplyForce(c->id(), force, position);
}

std::optional<Vec3> Rigidbody::velocity() const {
    Collider* c = FirstCollider();
    return c ? Physics::World().GetLinearVelocity(c->id()) : std::nullopt;
}

}  // namespace engine
