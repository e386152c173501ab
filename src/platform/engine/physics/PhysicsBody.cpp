/*
 * Keeps an object's colliders in step with its rigid body's state, and passes pushes and velocity
 * reads to the world through one of them. That collider is looked up afresh on each call, so no
 * pointer to it can go stale here.
 */
#include "platform/engine/physics/PhysicsBody.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsRegistry.h"

namespace engine {

void PhysicsBody::RefreshColliders(const SceneObject* o) {
    if (!o) return;
    for (const auto& c : o->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get())) collider->RefreshBody();
}

// The flag is stored before the refresh, so a collider that asks IsKinematic meanwhile gets the
// new value.
void PhysicsBody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    RefreshColliders(sceneObject());
}

void PhysicsBody::OnEnable() { RefreshColliders(sceneObject()); }

void PhysicsBody::OnDestroy() {
    // Colliders that stay on the object (if it lives on) become level geometry.
    SceneObject* o = sceneObject();
    for (const auto& c : o->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->inWorld())
            PhysicsRegistry::Get().SetKind(collider, BodyKind::Static, 1.0f);
}

// Component order decides, skipping colliders not in the world. Each collider has its own body
// there, so a push reaches this one alone.
Collider* PhysicsBody::FirstCollider() const {
    const SceneObject* o = sceneObject();
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->inWorld()) return collider;
    return nullptr;
}

bool PhysicsBody::AddForce(Vec3 force, ForceMode mode) {
    Collider* c = FirstCollider();
    return c && AddForceAtPosition(force, c->WorldCenter(), mode);
}

bool PhysicsBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    Collider* c = FirstCollider();
    if (!c || kinematic_) return false;
    PhysicsWorld& world = Physics::World();
    // An impulse acts at once; a force waits for the next step that runs a substep and acts in
    // each: at 1/60 s, two substeps apply it twice.
    return mode == ForceMode::Impulse ? world.ApplyImpulse(c->id(), force, position)
                                      : world.ApplyForce(c->id(), force, position);
}

// Kinematic bodies answer too, unlike with pushes.
std::optional<Vec3> PhysicsBody::velocity() const {
    Collider* c = FirstCollider();
    return c ? Physics::World().GetLinearVelocity(c->id()) : std::nullopt;
}

}  // namespace engine
