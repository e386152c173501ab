#pragma once
// The rigid-body world under the engine's colliders: primitive shapes, ray and
// sphere queries, begin-contact reports, ignored pairs and body kinds (a living
// character is kinematic, its corpse dynamic). Knows nothing of scene objects;
// each collider carries an owner value for whoever wraps it. The same sequence
// of calls always gives the same results.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// Weak handle to a collider: slot index plus the slot's generation. It stops
// resolving once its collider is removed; a default-built id never resolves.
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr auto operator<=>(const ColliderId&) const = default;
};

enum class ShapeKind { Box, Sphere, Capsule };

// Sizes are in the collider's local frame. A capsule stands along local Y and
// its height is end to end, caps included; a height below the diameter gives a
// sphere. Sizes below one millimetre are raised to it with a warning.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // Box
    float radius = 0.5f;                 // Sphere, Capsule
    float height = 2.0f;                 // Capsule

    static ColliderShape Box(Vec3 halfExtents) { return {ShapeKind::Box, halfExtents, 0.5f, 2.0f}; }
    static ColliderShape Sphere(float radius) { return {ShapeKind::Sphere, {}, radius, 2.0f}; }
    static ColliderShape Capsule(float radius, float height) { return {ShapeKind::Capsule, {}, radius, height}; }
};

// Static never moves by itself; Kinematic is moved only by SetPose and pushes
// dynamic bodies without being pushed; Dynamic falls, collides and takes impulses.
enum class BodyKind { Static, Kinematic, Dynamic };

// Group 0 belongs to nobody: never skipped by a query, touches everything.
// Colliders that share any other group (one character's body parts) never
// touch each other, and a query can skip them all at once (the caster's own).
inline constexpr int kNoGroup = 0;

struct ColliderDesc {
    ColliderShape shape;
    Vec3 position;
    Quat rotation;
    bool isTrigger = false;  // reports overlaps, never pushes or is pushed
    BodyKind body = BodyKind::Static;
    float mass = 1.0f;  // Dynamic only; must be positive
    std::uint64_t userValue = 0;
    int group = kNoGroup;
    bool enabled = true;
    // False for a solid that no trigger is for (a zombie's hit box: a pick-up
    // waits for the player): the pair is never looked at, nor reported.
    bool touchesTriggers = true;
};

struct ColliderInfo {
    ColliderShape shape;  // as stored, after clamping
    bool isTrigger = false;
    BodyKind body = BodyKind::Static;
    float mass = 0.0f;
    std::uint64_t userValue = 0;
    int group = kNoGroup;
    bool enabled = true;
    bool touchesTriggers = true;
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

struct RayHit {
    ColliderId collider;
    std::uint64_t userValue = 0;
    Vec3 point;
    Vec3 normal;  // outward surface normal at the point, unit length
    float distance = 0.0f;
};

// Two colliders that started touching; always a < b.
struct ContactPair {
    ColliderId a;
    ColliderId b;
    constexpr auto operator<=>(const ContactPair&) const = default;
};

enum class QueryTriggers { Ignore, Collide };

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 1.0f / 60.0f;  // every substep has exactly this length
    int maxSubSteps = 8;             // per Step; time beyond that is dropped
    // A kinematic solid that no trigger is for (a zombie's hit box) can only
    // ever touch dynamic bodies: it answers queries from a flat store of our
    // own, bucketed over the ground, and joins the simulation's broadphase
    // only for the steps a dynamic body it may touch comes near, so a crowd
    // costs the step nothing. Query answers and begin contacts are what the
    // broadphase would give; when several such boxes begin touching one body
    // in the same substep, the solver may take them up in another order (the
    // body ends a hair elsewhere). False keeps every collider in the
    // broadphase, for tests that compare the two.
    bool queryOnlyKinematics = true;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    ColliderId AddCollider(const ColliderDesc& desc);
    // Also forgets every ignored pair the collider was part of. False for a stale id.
    bool RemoveCollider(ColliderId id);
    bool IsValid(ColliderId id) const;
    std::size_t ColliderCount() const;
    std::optional<ColliderInfo> GetInfo(ColliderId id) const;

    // Teleports; a dynamic body keeps its velocity. A non-finite pose is refused.
    bool SetPose(ColliderId id, Vec3 position, Quat rotation);
    // AtStep: for a kinematic body, for callers whose next call is Step, the
    // broadphase box follows in that Step (queries before it may miss the
    // body at its new place); other kinds behave as Now.
    enum class Bounds { Now, AtStep };
    bool SetPose(ColliderId id, Vec3 position, Quat rotation, Bounds bounds);
    std::optional<Pose> GetPose(ColliderId id) const;
    // Changing the kind puts the body at rest; mass counts for Dynamic only.
    bool SetBodyKind(ColliderId id, BodyKind kind, float mass = 1.0f);
    // A disabled collider is not hit by queries, touches nothing and does not move.
    bool SetEnabled(ColliderId id, bool enabled);

    // Dynamic, enabled bodies only (false otherwise). An impulse changes the
    // velocity at once; a force acts over the substeps of the next Step that
    // advances time, then is gone.
    bool ApplyImpulse(ColliderId id, Vec3 impulse, Vec3 worldPoint);
    bool ApplyForce(ColliderId id, Vec3 force, Vec3 worldPoint);
    std::optional<Vec3> GetLinearVelocity(ColliderId id) const;
    // False when the body cannot have moved since the last call for it: it
    // slept through every substep since (a body at rest sleeps until anything
    // that may touch it moves or appears near it, or it is pushed) and was
    // given no pose. True at the first call; false
    // for a stale id.
    bool TakePoseChange(ColliderId id);

    // While ignored, the two neither touch nor report contacts; false for a
    // stale id or a collider paired with itself.
    bool IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);
    bool IsCollisionIgnored(ColliderId a, ColliderId b) const;

    // Closest surface hit at a distance in [0, maxDistance], inclusive; a ray
    // that starts inside a collider does not hit that collider. Colliders of
    // skipGroup (unless it is kNoGroup) are passed through; the direction need
    // not be unit length. Equal distances go to the lower id.
    std::optional<RayHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance, int skipGroup = kNoGroup,
                                  QueryTriggers triggers = QueryTriggers::Ignore) const;
    // RayCast for each of `count` rays (at most kMaxBundle; origins past it get
    // no answer) sharing a direction and range, each answer what RayCast gives
    // that ray, found in one walk of the broadphase: for rays close together,
    // as a walker's probes are.
    static constexpr int kMaxBundle = 8;
    void RayCastBundle(const Vec3* origins, int count, Vec3 direction, float maxDistance, std::optional<RayHit>* out,
                       int skipGroup = kNoGroup, QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Gathers once the colliders the queries that follow can meet (a
    // walker's probes, the rays round the player its pack casts): every one
    // but triggers (and the query-only boxes, whose store answers every
    // query itself) whose broadphase box meets the box [lo, hi]. Until the
    // world changes (a collider added, removed, posed, enabled or disabled,
    // or a step), a RayCast or bundle that ignores triggers, skips no group
    // and runs inside that box is answered from them alone, with the answer
    // a walk of the broadphase gives; any other walks the tree. Each of
    // kGatherSlots slots keeps one gather, so one made for many queries (all
    // the pack's looks out from the player) outlasts those made for a few (a
    // walker's); gathering again what a slot still holds costs nothing. A
    // gather inside another slot's (a walker inside one made round the whole
    // crowd) takes its colliders from that one, found by where they lie along x.
    static constexpr int kGatherSlots = 3;
    void GatherForQueries(Vec3 lo, Vec3 hi, int slot = 0);
    // RayCast with the last bundle's filters, for a ray that runs within
    // kBundleSlack of one of its rays (one of them started again farther on,
    // past a surface the caller passes through), answered from the leaves
    // that bundle's walk met. Valid until the world changes.
    static constexpr float kBundleSlack = 1e-3f;
    std::optional<RayHit> RayCastWithinBundle(Vec3 origin, Vec3 direction, float maxDistance) const;
    // The colliders a RayCast that ignores triggers and skips no group could
    // meet along this ray, or along any ray from farther on it to its end
    // (one started again past a surface): every one it could meet, and maybe
    // a few more. Counts them up to most + 1 and puts the first `most` (in no
    // set order) in `out`. Answered only inside a gather (see
    // GatherForQueries); elsewhere, and for a broken ray, it gives most + 1.
    int CollidersAlong(Vec3 origin, Vec3 direction, float maxDistance, ColliderId* out, int most) const;
    // RayCast (ignoring triggers, skipping no group) tried against just the
    // `count` colliders in `among`: its answer whenever every collider the ray
    // could meet is among them, as CollidersAlong gives them for this ray or
    // one along it from farther on. Ids that no longer resolve are passed over.
    std::optional<RayHit> RayCastAmong(Vec3 origin, Vec3 direction, float maxDistance, const ColliderId* among,
                                       int count) const;
    // Colliders whose shape meets the ball (touching counts), sorted by id.
    // Triggers are included by default: pick-ups are triggers.
    std::vector<ColliderId> OverlapSphere(Vec3 center, float radius,
                                          QueryTriggers triggers = QueryTriggers::Collide) const;
    void OverlapSphere(Vec3 center, float radius, std::vector<ColliderId>& out,
                       QueryTriggers triggers = QueryTriggers::Collide) const;

    // Runs as many fixed substeps as the accumulated time holds, then lists the
    // pairs that began touching during this call and were apart before it.
    // Pairs that touch: two solid bodies when one is dynamic; a trigger and a
    // solid body that is not static and touches triggers. Never two
    // triggers, never one group.
    void Step(float dt);
    // Valid until the next Step; ids in it may have been removed meanwhile.
    const std::vector<ContactPair>& BeginContacts() const;

private:
    // Where CastOne takes the colliders it tries from: the world's broadphase (or a gather
    // that holds the ray), the last bundle's leaves, or a list the caller gives.
    enum class CastAmong { World, Bundle, List };
    std::optional<RayHit> CastOne(Vec3 origin, Vec3 direction, float maxDistance, int skipGroup,
                                  QueryTriggers triggers, CastAmong among, const ColliderId* list = nullptr,
                                  int listCount = 0) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
