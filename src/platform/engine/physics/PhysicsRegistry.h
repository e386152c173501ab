#pragma once
// Inside the physics components only: the process's world, the colliders in
// it, and the epoch that tells a collider of a world reset since apart.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;

struct PhysicsRegistry {
    std::unique_ptr<PhysicsWorld> world;
    std::uint32_t epoch = 1;
    // Colliders whose object moved since their pose was last given to the
    // world, in the order they moved; each at most once.
    std::vector<Collider*> pending;
    // Moved by the simulation: their objects follow after each step.
    std::vector<Collider*> dynamic;
    std::vector<ContactPair> pairs;  // this step's begins, copied before any callback runs
    std::vector<ColliderId> found;
    int nextGroup = 1;

    static PhysicsRegistry& Get();
    void Reset();

    void Add(Collider* c);     // into the dynamic list when it is dynamic
    void Remove(Collider* c);  // out of both lists
    void Pend(Collider* c);
    void Unpend(Collider* c);
    void SetKind(Collider* c, BodyKind kind, float mass);  // its list and the world's body follow
    // Its pose into the world now; no longer pending.
    void Sync(Collider* c, PhysicsWorld::Bounds bounds = PhysicsWorld::Bounds::Now);
    // Only those on kinematic bodies, for queries now.
    void SyncPendingKinematic();
    // Every pending collider, right before the world steps.
    void SyncPendingBeforeStep();
    void WriteBackDynamic();
    void Deliver(Collider* self, Collider* other, bool trigger);

    static std::uint64_t Pack(HandleId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }
    static HandleId Unpack(std::uint64_t v) {
        return {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xffffffffu)};
    }
};

}  // namespace engine
