/*
 * Keeps one collider in the physics world in step with its scene object. The first enable adds the
 * shape, later disables and enables only switch it on and off there, and destruction takes it out.
 * The stored id counts only while the stored epoch matches the registry's, so after a registry
 * reset the next enable adds it afresh. Moves of the object arrive through PoseChanged, and the
 * registry carries them to the world.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsRegistry.h"
#include "platform/engine/physics/PhysicsBody.h"

namespace engine {

Collider::~Collider() { LeaveWorld(); }

bool Collider::inWorld() const {
    return epoch_ == PhysicsRegistry::Get().epoch && PhysicsRegistry::Get().world->IsValid(id_);
}

PhysicsBody* Collider::attachedBody() const {
    return sceneObject() ? sceneObject()->GetComponent<PhysicsBody>() : nullptr;
}

Vec3 Collider::WorldCenter() const {
    const SceneObject* o = sceneObject();
    return o->GetPosition() + o->GetRotation().Rotate(center);
}

void Collider::OnEnable() {
    if (!inWorld()) {
        EnterWorld();
        return;
    }
    PhysicsRegistry& r = PhysicsRegistry::Get();
    r.world->SetEnabled(id_, true);
    r.Sync(this);  // it may have moved while it was out
}

void Collider::OnDisable() {
    if (inWorld()) PhysicsRegistry::Get().world->SetEnabled(id_, false);
}

void Collider::OnDestroy() { LeaveWorld(); }

void Collider::PoseChanged() {
    PhysicsRegistry& r = PhysicsRegistry::Get();
    // Still listening after a registry reset, but its id belongs to the old world until it enters
    // again.
    if (epoch_ != r.epoch) return;
    // A body moved between frames (set-up, the console) is where its object is
    // at once; inside a frame every move waits for the one sync before the step,
    // so all queries of a frame see the same poses.
    if (kind_ == BodyKind::Kinematic && !Engine::InFrame())
        r.Sync(this);
    else
        r.Pend(this);
}

void Collider::EnterWorld() {
    PhysicsRegistry& r = PhysicsRegistry::Get();
    ColliderDesc desc;
    switch (shape) {
        case ShapeKind::Box:
            desc.shape = ColliderShape::Box(size * 0.5f);
            break;
        case ShapeKind::Sphere:
            desc.shape = ColliderShape::Sphere(radius);
            break;
        case ShapeKind::Capsule:
            desc.shape = ColliderShape::Capsule(radius, height);
            break;
    }
    const SceneObject* o = sceneObject();
    // Remembered as already synced, so a Sync without a move in between returns before SetPose.
    syncedPosition_ = o->GetPosition();
    syncedRotation_ = o->GetRotation();
    desc.position = syncedPosition_ + syncedRotation_.Rotate(center);
    desc.rotation = syncedRotation_;
    desc.isTrigger = isTrigger;
    desc.group = group;
    desc.touchesTriggers = touchesTriggers;
    desc.userValue = PhysicsRegistry::Pack(Handle());
    const PhysicsBody* body = attachedBody();
    kind_ = !body ? BodyKind::Static : (body->IsKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic);
    desc.body = kind_;
    if (body) desc.mass = body->mass > 0 ? body->mass : 1.0f;
    id_ = r.world->AddCollider(desc);
    epoch_ = r.epoch;
    // Reads kind_, set above: only a dynamic collider joins the list.
    r.Add(this);
    // After a reset it is still listening; adding it twice could link the listener to itself, and
    // MarkMoved would never finish its walk.
    if (!listening_) {
        sceneObject()->AddPoseListener(this);
        listening_ = true;
    }
}

void Collider::LeaveWorld() {
    // Done before the epoch test, since the object's listener list outlives a replaced world.
    if (listening_) {
        sceneObject()->RemovePoseListener(this);
        listening_ = false;
    }
    PhysicsRegistry& r = PhysicsRegistry::Get();
    if (epoch_ != r.epoch) return;  // its world is gone, and the lists with it
    r.Remove(this);
    r.world->RemoveCollider(id_);
    id_ = {};
    epoch_ = 0;
}

void Collider::RefreshBody() {
    // Outside the world nothing is lost: EnterWorld reads the body itself.
    if (!inWorld()) return;
    const PhysicsBody* body = attachedBody();
    const BodyKind kind = !body ? BodyKind::Static : (body->IsKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic);
    PhysicsRegistry::Get().SetKind(this, kind, body ? body->mass : 1.0f);
}

}  // namespace engine
