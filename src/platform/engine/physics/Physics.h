#pragma once
// Physics as scene objects see it: one world per process (reset with the
// process state) under the Collider and PhysicsBody components, queries that
// answer with colliders and their objects, and begin-contact callbacks
// (Component::OnContact) delivered in the frame's contact phase.
//
// Poses flow object -> world before every query for colliders on a kinematic
// body (a living character moves its object), and for every collider before a
// step; after the step, dynamic bodies flow world -> object. A collider without
// a rigid body is level geometry and a dynamic body is moved by the simulation:
// when the game moves either, queries see it from the next step on.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class SceneObject;
class PhysicsBody;

// What a component hears when a collider of its object begins touching another.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    SceneObject* sceneObject = nullptr;  // the other collider's object
    PhysicsBody* rigidbody = nullptr;    // the other's rigid body, if it has one
    Collider* thisCollider = nullptr;  // ours
    bool trigger = false;              // one of the two is a trigger: an overlap, no push
};

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* sceneObject = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;  // from the ray's origin
};

class Physics {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    static PhysicsWorld& World();

    // Closest solid collider within maxDistance along direction (any length but
    // zero). Colliders on `ignore` or any object below it are passed through.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                             const SceneObject* ignore = nullptr);
    // Raycast for each of `count` rays (at most PhysicsWorld::kMaxBundle) that
    // share a direction and range, answered together: each answer is what
    // Raycast gives that ray, at a fraction of the cost when they run close.
    static void RaycastBundle(const Vec3* origins, int count, Vec3 direction, float maxDistance,
                              const SceneObject* ignore, std::optional<RaycastHit>* out);
    // The colliders Raycast and RaycastBundle can meet inside the box
    // [lo, hi], gathered once for the queries that follow; answers stay as
    // they were, see PhysicsWorld::GatherForQueries.
    static void GatherForQueries(Vec3 lo, Vec3 hi, int slot = 0);
    // The colliders Raycast could meet along the ray (or along any part of it
    // from farther on), and maybe a few more, counted up to most + 1; the
    // first `most` into `out`. Inside a gather only: elsewhere most + 1.
    static int CollidersAlong(Vec3 origin, Vec3 direction, float maxDistance, Collider** out, int most);
    // Raycast's answer for a ray whose every collider it could meet is among
    // the `count` in `among`, as CollidersAlong gives them for this ray or one
    // along it from farther on: only those are tried.
    static std::optional<RaycastHit> RaycastAmong(Vec3 origin, Vec3 direction, float maxDistance,
                                                  const SceneObject* ignore, Collider* const* among, int count);
    // Every enabled collider the ball meets, triggers included, in a fixed order.
    static void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out);
    // While ignored the two neither touch nor report; removing either collider ends it.
    static bool IgnoreCollision(Collider* a, Collider* b, bool ignore = true);

    // A group no other caller has: colliders sharing it never touch each other
    // (the body parts of one character).
    static int NewGroup();

    // Object poses into the world for colliders on kinematic bodies (queries call it).
    static void SyncTransforms();
    // The contact phase of a frame: sync every collider, step by the frame's
    // game time, move dynamic bodies' objects, deliver begin contacts.
    static void Simulate(float dt);

    // The collider a world id stands for; null once it is gone.
    static Collider* ColliderOf(ColliderId id);
};

bool IsSelfOrBelow(const SceneObject* object, const SceneObject* root);

}  // namespace engine
