#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsRegistry.h"
#include "platform/engine/physics/PhysicsBody.h"

namespace engine {

namespace {

// A ray that ends on an ignored collider starts again just past the surface it
// hit; a handful of restarts covers a caster's own body parts.
constexpr int kMaxRestarts = 8;
constexpr float kRestartNudge = 1e-3f;
// Colliders CollidersAlong hands back at most.
constexpr int kMaxAlong = 8;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bit for bit (a zero's sign too): the world then turns both into the same ray.
bool SameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Takes c out of a list that records each member's place in it, in O(1): the
// last member fills the gap. A collider not in the list is left alone.
void SwapOut(std::vector<Collider*>& list, Collider* c, int Collider::*place) {
    if (c->*place < 0) return;
    const size_t i = static_cast<size_t>(c->*place);
    if (i < list.size() && list[i] == c) {
        list[i] = list.back();
        list[i]->*place = static_cast<int>(i);
        list.pop_back();
    }
    c->*place = -1;
}

}  // namespace

// ---------------------------------------------------------------- registry

PhysicsRegistry& PhysicsRegistry::Get() {
    // Never destroyed: colliders of objects that outlive main's return may still leave it.
    static PhysicsRegistry* registry = [] {
        auto* r = new PhysicsRegistry;
        r->world = std::make_unique<PhysicsWorld>();
        return r;
    }();
    return *registry;
}

void PhysicsRegistry::Reset() {
    world = std::make_unique<PhysicsWorld>();
    ++epoch;  // colliders of the old world leave nothing in the new one
    pending.clear();
    dynamic.clear();
    pairs.clear();
    found.clear();
    nextGroup = 1;
}

void PhysicsRegistry::Add(Collider* c) {
    if (c->kind_ != BodyKind::Dynamic || c->listIndex_ >= 0) return;
    c->listIndex_ = static_cast<int>(dynamic.size());
    dynamic.push_back(c);
}

void PhysicsRegistry::Remove(Collider* c) {
    Unpend(c);
    SwapOut(dynamic, c, &Collider::listIndex_);
}

void PhysicsRegistry::Pend(Collider* c) {
    if (c->pendingIndex_ >= 0) return;
    c->pendingIndex_ = static_cast<int>(pending.size());
    pending.push_back(c);
}

void PhysicsRegistry::Unpend(Collider* c) { SwapOut(pending, c, &Collider::pendingIndex_); }

void PhysicsRegistry::SetKind(Collider* c, BodyKind kind, float mass) {
    if (c->kind_ == kind) return;
    Sync(c);  // the new kind starts from where the object stands now
    Remove(c);
    c->kind_ = kind;
    Add(c);
    world->SetBodyKind(c->id_, kind, mass > 0 ? mass : 1.0f);
}

void PhysicsRegistry::Sync(Collider* c, PhysicsWorld::Bounds bounds) {
    Unpend(c);
    if (!c->isActiveAndEnabled()) return;  // OnEnable syncs it when it is back
    const SceneObject* o = c->sceneObject();
    const Vec3 p = o->GetPosition();
    const Quat q = o->GetRotation();
    if (p == c->syncedPosition_ && q == c->syncedRotation_) return;
    c->syncedPosition_ = p;
    c->syncedRotation_ = q;
    world->SetPose(c->id_, p + q.Rotate(c->center), q, bounds);
}

void PhysicsRegistry::SyncPendingKinematic() {
    // Sync reads poses and moves nothing, so nothing joins the list meanwhile;
    // a synced collider leaves it by swapping with the last, so walk from the back.
    for (size_t i = pending.size(); i-- > 0;) {
        if (i >= pending.size()) continue;
        if (pending[i]->kind_ == BodyKind::Kinematic) Sync(pending[i]);
    }
}

void PhysicsRegistry::SyncPendingBeforeStep() {
    while (!pending.empty()) Sync(pending.back(), PhysicsWorld::Bounds::AtStep);
}

void PhysicsRegistry::WriteBackDynamic() {
    for (Collider* c : dynamic) {
        if (!c->isActiveAndEnabled()) continue;
        // A corpse asleep on the ground keeps its pose: its object has it already.
        if (!world->TakePoseChange(c->id_)) continue;
        std::optional<Pose> pose = world->GetPose(c->id_);
        if (!pose) continue;
        SceneObject* o = c->sceneObject();
        o->SetRotation(pose->rotation);
        o->SetPosition(pose->position - pose->rotation.Rotate(c->center));
        // What the object reports back, so the next sync sees no change unless the game moves it.
        c->syncedPosition_ = o->GetPosition();
        c->syncedRotation_ = o->GetRotation();
        Unpend(c);
    }
}

void PhysicsRegistry::Deliver(Collider* self, Collider* other, bool trigger) {
    SceneObject* o = self->sceneObject();
    if (!o || !o->activeInTree()) return;
    Collision collision;
    collision.collider = other;
    collision.sceneObject = other->sceneObject();
    collision.rigidbody = other->attachedBody();
    collision.thisCollider = self;
    collision.trigger = trigger;
    // Contacts reach disabled components too, so one can wake in answer to a
    // touch. A callback may add components: they hear only later contacts.
    const size_t n = o->components().size();
    for (size_t i = 0; i < n && i < o->components().size(); ++i) o->components()[i]->OnContact(collision);
}

void Physics::ResetForNewProcess() { PhysicsRegistry::Get().Reset(); }

// ---------------------------------------------------------------- queries

PhysicsWorld& Physics::World() { return *PhysicsRegistry::Get().world; }

Collider* Physics::ColliderOf(ColliderId id) {
    PhysicsRegistry& r = PhysicsRegistry::Get();
    std::optional<ColliderInfo> info = r.world->GetInfo(id);
    if (!info) return nullptr;
    return static_cast<Collider*>(HandleTable::Resolve(PhysicsRegistry::Unpack(info->userValue)));
}

bool IsSelfOrBelow(const SceneObject* object, const SceneObject* root) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

namespace {

// The nearest collider along the ray that is not `ignore` or below it; `cast`
// asks the world for one ray. `first`, when given, is what the first cast (the
// whole ray, from its origin) gives, found already: the caller knows the cast
// would see the very origin and direction it saw.
template <class Cast>
std::optional<RaycastHit> FirstNotIgnored(Vec3 origin, Vec3 direction, float maxDistance, const SceneObject* ignore,
                                          Cast cast, const engine::RayHit* first = nullptr) {
    const Vec3 dir = direction.Normalized();
    if (dir.Length() < 0.5f || !Finite(origin) || !(maxDistance >= 0)) return std::nullopt;
    float from = 0.0f;
    for (int attempt = 0; attempt <= kMaxRestarts; ++attempt) {
        std::optional<engine::RayHit> hit =
            attempt == 0 && first ? std::optional<engine::RayHit>(*first) : cast(origin + dir * from, dir, maxDistance - from);
        if (!hit) return std::nullopt;
        auto* c = static_cast<Collider*>(HandleTable::Resolve(PhysicsRegistry::Unpack(hit->userValue)));
        const float distance = from + hit->distance;
        if (c && !(ignore && IsSelfOrBelow(c->sceneObject(), ignore)))
            return RaycastHit{c, c->sceneObject(), hit->point, hit->normal, distance};
        from = distance + kRestartNudge;
        if (from > maxDistance) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, const SceneObject* ignore) {
    const PhysicsWorld& world = *PhysicsRegistry::Get().world;
    return FirstNotIgnored(origin, direction, maxDistance, ignore,
                           [&world](Vec3 o, Vec3 d, float range) { return world.RayCast(o, d, range); });
}

void Physics::RaycastBundle(const Vec3* origins, int count, Vec3 direction, float maxDistance,
                            const SceneObject* ignore, std::optional<RaycastHit>* out) {
    count = std::clamp(count, 0, PhysicsWorld::kMaxBundle);
    for (int i = 0; i < count; ++i) out[i].reset();
    const Vec3 dir = direction.Normalized();
    if (dir.Length() < 0.5f || !(maxDistance >= 0)) return;
    PhysicsRegistry& r = PhysicsRegistry::Get();
    // Kept between calls (the world sets each of the first `count` afresh): a walker casts
    // bundles by the hundred thousand, and making eight empty answers each time was a tenth
    // of this function.
    static std::optional<engine::RayHit> hits[PhysicsWorld::kMaxBundle];
    r.world->RayCastBundle(origins, count, dir, maxDistance, hits);
    for (int i = 0; i < count; ++i) {
        if (!hits[i]) continue;
        auto* c = static_cast<Collider*>(HandleTable::Resolve(PhysicsRegistry::Unpack(hits[i]->userValue)));
        if (c && !(ignore && IsSelfOrBelow(c->sceneObject(), ignore)))
            out[i] = RaycastHit{c, c->sceneObject(), hits[i]->point, hits[i]->normal, hits[i]->distance};
        else
            // Through the caster's own body: the ray again from past each part of it, among the
            // leaves the bundle met, as a lone ray would find it (whose first cast, the whole
            // ray, is the bundle's answer).
            out[i] = FirstNotIgnored(
                origins[i], dir, maxDistance, ignore,
                [&r](Vec3 o, Vec3 d, float range) { return r.world->RayCastWithinBundle(o, d, range); },
                SameBits(dir.Normalized(), dir) && SameBits(origins[i] + dir * 0.0f, origins[i]) ? &*hits[i] : nullptr);
    }
}

void Physics::GatherForQueries(Vec3 lo, Vec3 hi, int slot) {
    PhysicsRegistry::Get().world->GatherForQueries(lo, hi, slot);
}

int Physics::CollidersAlong(Vec3 origin, Vec3 direction, float maxDistance, Collider** out, int most) {
    most = std::clamp(most, 0, kMaxAlong);
    const Vec3 dir = direction.Normalized();
    if (dir.Length() < 0.5f) return most + 1;
    ColliderId ids[kMaxAlong];
    const int count = PhysicsRegistry::Get().world->CollidersAlong(origin, dir, maxDistance, ids, most);
    for (int i = 0; i < std::min(count, most); ++i) {
        out[i] = ColliderOf(ids[i]);
        if (!out[i]) return most + 1;  // a collider the world holds for nobody: no telling what it is
    }
    return count;
}

std::optional<RaycastHit> Physics::RaycastAmong(Vec3 origin, Vec3 direction, float maxDistance,
                                                const SceneObject* ignore, Collider* const* among, int count) {
    PhysicsRegistry& r = PhysicsRegistry::Get();
    ColliderId ids[kMaxAlong];
    if (count < 0 || count > kMaxAlong) return Raycast(origin, direction, maxDistance, ignore);
    for (int i = 0; i < count; ++i) {
        if (!among[i] || among[i]->epoch_ != r.epoch) return Raycast(origin, direction, maxDistance, ignore);
        ids[i] = among[i]->id_;
    }
    const PhysicsWorld& world = *r.world;
    return FirstNotIgnored(origin, direction, maxDistance, ignore, [&world, &ids, count](Vec3 o, Vec3 d, float range) {
        return world.RayCastAmong(o, d, range, ids, count);
    });
}

void Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out) {
    out.clear();
    if (!Finite(center) || !(radius >= 0)) return;
    PhysicsRegistry& r = PhysicsRegistry::Get();
    r.world->OverlapSphere(center, radius, r.found);
    for (ColliderId id : r.found)
        if (Collider* c = ColliderOf(id)) out.push_back(c);
}

bool Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || !a->inWorld() || !b->inWorld()) {
        Debug::LogWarning("Physics.IgnoreCollision: both colliders must be in the world; nothing changed.");
        return false;
    }
    return World().IgnoreCollision(a->id_, b->id_, ignore);
}

int Physics::NewGroup() {
    PhysicsRegistry& r = PhysicsRegistry::Get();
    if (r.nextGroup == INT32_MAX) r.nextGroup = 1;  // billions of characters later: reuse from the start
    return r.nextGroup++;
}

void Physics::SyncTransforms() { PhysicsRegistry::Get().SyncPendingKinematic(); }

void Physics::Simulate(float dt) {
    PhysicsRegistry& r = PhysicsRegistry::Get();
    r.SyncPendingBeforeStep();
    r.world->Step(dt > 0 && std::isfinite(dt) ? dt : 0.0f);
    r.WriteBackDynamic();
    const std::vector<ContactPair>& begins = r.world->BeginContacts();
    if (begins.empty()) return;
    r.pairs.assign(begins.begin(), begins.end());
    for (const ContactPair& pair : r.pairs) {
        // Looked up again for each pair: an earlier callback may have destroyed either.
        Collider* a = ColliderOf(pair.a);
        Collider* b = ColliderOf(pair.b);
        if (!a || !b) continue;
        const bool trigger = a->isTrigger || b->isTrigger;
        r.Deliver(a, b, trigger);
        a = ColliderOf(pair.a);
        b = ColliderOf(pair.b);
        if (a && b) r.Deliver(b, a, trigger);
    }
}

}  // namespace engine
