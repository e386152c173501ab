#pragma once
// A rigid body for the colliders of its object: kinematic (moved only by its
// object, as a living character is) or dynamic (falls and takes pushes, as a
// corpse does). Forces go to the object's first collider.
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class ForceMode {
    Force,    // acts over the next physics step
    Impulse,  // changes the velocity at once
};

class Collider;
class SceneObject;

class PhysicsBody : public Component {
public:
    float mass = 1.0f;

    PhysicsBody() = default;
    explicit PhysicsBody(bool kinematic, float bodyMass = 1.0f) : mass(bodyMass), kinematic_(kinematic) {}

    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    // False when nothing was pushed (kinematic, or no collider in the world).
    bool AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    bool AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    std::optional<Vec3> velocity() const;

    void OnEnable() override;
    void OnDestroy() override;

private:
    Collider* FirstCollider() const;
    static void RefreshColliders(const SceneObject* o);
    bool kinematic_ = false;
};

}  // namespace engine
