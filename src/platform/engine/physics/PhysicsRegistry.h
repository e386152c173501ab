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
    // By body kind, so each sync walks only what can have moved: level geometry
    // once a frame, kinematic bodies (moved by their objects) before every
    // query, dynamic bodies (moved by the simulation) before the step.
    std::vector<Collider*> fixed;
    std::vector<Collider*> kinematic;
    std::vector<Collider*> dynamic;
    std::vector<ContactPair> pairs;  // this step's begins, copied before any callback runs
    std::vector<ColliderId> found;
    int nextGroup = 1;

    static PhysicsRegistry& Get();
    void Reset();

    void Add(Collider* c);
    void Remove(Collider* c);
    std::vector<Collider*>& ListOf(BodyKind kind);
    void SetKind(Collider* c, BodyKind kind, float mass);  // its list and the world's body follow
    void Sync(Collider* c);
    void SyncKinematic();
    void SyncAll();
    void WriteBackDynamic();
    void Deliver(Collider* self, Collider* other, bool trigger);

    static std::uint64_t Pack(HandleId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }
    static HandleId Unpack(std::uint64_t v) {
        return {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xffffffffu)};
    }
};

}  // namespace engine
