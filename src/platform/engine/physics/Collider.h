#pragma once
// A collider on a scene object: a box, sphere or capsule placed at `center` in
// the object's frame. It is in the physics world while it is enabled on an
// active object and leaves it when destroyed. Shape, trigger flag and group are
// read when it first enters the world (for one added inside a build scope, when
// the scope closes), so set them there. A PhysicsBody on the same object makes it
// kinematic or dynamic; without one it is static level geometry.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsBody;

class Collider : public Component, public PoseListener {
public:
    ShapeKind shape = ShapeKind::Box;
    Vec3 size{1, 1, 1};   // box, full size
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule, end to end along the object's up axis
    Vec3 center;
    bool isTrigger = false;
    int group = kNoGroup;
    bool touchesTriggers = true;  // false: no trigger hears of it (see ColliderDesc)

    Collider() = default;
    // For a collider added to a live object, which enters the world at once.
    explicit Collider(ShapeKind kind, Vec3 boxSize = {1, 1, 1}, float sphereOrCapsuleRadius = 0.5f,
                      float capsuleHeight = 2.0f, bool trigger = false)
        : shape(kind), size(boxSize), radius(sphereOrCapsuleRadius), height(capsuleHeight), isTrigger(trigger) {}
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void PoseChanged() override;

    bool inWorld() const;
    ColliderId id() const { return id_; }
    PhysicsBody* attachedBody() const;
    // World pose of the shape, as placed from the object.
    Vec3 WorldCenter() const;

private:
    friend class Physics;
    friend class PhysicsBody;
    friend struct PhysicsRegistry;
    void EnterWorld();
    void LeaveWorld();
    void RefreshBody();  // the body kind follows the object's PhysicsBody

    ColliderId id_{};
    std::uint32_t epoch_ = 0;  // the world it was added to
    int listIndex_ = -1;     // in the registry's dynamic list
    int pendingIndex_ = -1;  // in the registry's pending list
    bool listening_ = false;
    BodyKind kind_ = BodyKind::Static;
    Vec3 syncedPosition_;
    Quat syncedRotation_;
};

}  // namespace engine
