#include "platform/engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Math.h"

namespace engine {

namespace {

constexpr float kMinSize = 0.001f;
// A pair counts as touching from the substep its surfaces come this close, and
// keeps counting while Bullet keeps a contact point for it (a couple of
// centimetres of separation). Without that hysteresis a body resting on the
// ground would flicker in and out of contact and report a new begin every few
// substeps.
constexpr float kTouchSlop = 0.001f;
// Rays longer than this (an "infinite" range) are cut here: the broadphase
// walk needs a finite end.
constexpr float kMaxRayDistance = 1.0e6f;
// A dynamic body moving slower than this, turning slower than kRestSpin, for
// kRestSeconds, has come to rest and sleeps (Bullet would wait two seconds at
// up to 0.8 m/s and 1 rad/s).
constexpr float kRestSpeed = 0.15f;  // m/s
constexpr float kRestSpin = 0.3f;    // rad/s
constexpr float kRestSeconds = 0.1f;
// The contact solver stops iterating once an iteration changes the impulses
// by less than this (their squares summed), instead of always running
// Bullet's ten: a corpse resting on the ground settles in a few, a body
// still tumbling gets as many as it needs, up to the ten.
constexpr float kSolverSettled = 1e-4f;
// Room beyond a dynamic body's reach over a step (see SettleLoose): a push
// from another body in the same step moves it farther than its speed says.
constexpr float kLooseSlack = 0.5f;

// Bullet's table of shape-pair algorithms and its pools for contact
// manifolds and algorithms: setting them up clears a few megabytes, which
// was most of what a fresh world cost (and a world is made afresh at every
// process reset: every test, every fuzz input). They hold no simulation
// state of their own, so every world shares one, made once and kept.
btDefaultCollisionConfiguration& SharedCollisionConfiguration() {
    static btDefaultCollisionConfiguration* config = new btDefaultCollisionConfiguration;
    return *config;
}

// Bullet's world without the work its step spends on bodies that cannot
// move: a sleeping body has no velocity (Bullet clears it as the body goes to
// sleep) and is not integrated, so predicting its pose only rewrote where it
// lies, for every corpse on the ground, every substep; no body here sweeps
// ahead (continuous collision is never switched on), so there are no
// predictive contacts to make or let go; kinematic bodies are among the
// moving ones, so the static level need not be walked to find them; and a
// quiet substep (every dynamic body asleep, none of them in a contact with
// anything awake that could wake it, no joints) builds no islands and
// solves nothing, where Bullet would sort every collider of the level into
// islands to find none awake. Every pose, contact and velocity is what
// Bullet's own steps give.
class RestingAwareWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
    void createPredictiveContacts(btScalar) override {}
    void calculateSimulationIslands() override {
        quiet_ = Quiet();
        if (!quiet_) btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
    void solveConstraints(btContactSolverInfo& info) override {
        if (!quiet_) btDiscreteDynamicsWorld::solveConstraints(info);
    }
    // Only an awake body's box can have moved: every static collider sleeps from the moment it
    // joins the world (Bullet puts it to sleep and nothing here wakes one), and the world is told
    // not to refresh every box each substep. So the moving bodies are looked at alone, the awake
    // ones taken in the order the world holds its colliders, as Bullet's pass over them all does.
    void updateAabbs() override {
        if (getForceUpdateAllAabbs()) {
            btDiscreteDynamicsWorld::updateAabbs();
            for (int i = 0; i < m_collisionObjects.size(); ++i)
                refreshed->push_back(m_collisionObjects[i]->getUserIndex());
            return;
        }
        awake_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->isActive()) awake_.push_back(m_nonStaticRigidBodies[i]);
        std::sort(awake_.begin(), awake_.end(), [](const btRigidBody* a, const btRigidBody* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        for (btRigidBody* body : awake_) {
            updateSingleAabb(body);
            refreshed->push_back(body->getUserIndex());
        }
    }

public:
    // Where the user index of each collider whose broadphase box was refreshed goes.
    std::vector<int>* refreshed = nullptr;

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
                body->saveKinematicState(timeStep);
        }
    }

private:
    // Asked after the narrow phase, before the islands: a body can only wake
    // from a contact with something awake (a kinematic body, another awake body).
    bool Quiet() const {
        if (getNumConstraints() > 0) return false;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            const btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isStaticOrKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) return false;
        }
        const int manifolds = m_dispatcher1->getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if ((!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) &&
                (a->getActivationState() != ISLAND_SLEEPING || b->getActivationState() != ISLAND_SLEEPING))
                return false;
        }
        return true;
    }
    bool quiet_ = false;
    std::vector<btRigidBody*> awake_;
};

// Bullet's dispatcher, but a pair whose two bodies both sleep (a corpse on the ground) is
// passed over at once, as Bullet's near callback passes it over after asking the dispatcher:
// most pairs each substep are those.
class AwakePairsDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        if (info.m_deterministicOverlappingPairs || getNearCallback() != &btCollisionDispatcher::defaultNearCallback)
            return btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        btBroadphasePairArray& all = pairs->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i) {
            btBroadphasePair& pair = all[i];
            if (!static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)->isActive() &&
                !static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)->isActive())
                continue;
            btCollisionDispatcher::defaultNearCallback(pair, *this, info);
        }
    }
};

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool Finite(float f) { return std::isfinite(f); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(Quat q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

// Scene data may carry unnormalised rotations; a zero one means "no rotation".
Quat Normalized(Quat q) {
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(len > 1e-6f)) return Quat::Identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

float AtLeastMin(float value, const char* what) {
    if (Finite(value) && value >= kMinSize) return value;
    Debug::LogWarning(std::string("Physics: collider ") + what + " must be at least 0.001; using 0.001");
    return kMinSize;
}

ColliderShape Sanitized(ColliderShape s) {
    switch (s.kind) {
        case ShapeKind::Box:
            s.halfExtents = {AtLeastMin(s.halfExtents.x, "half extent"), AtLeastMin(s.halfExtents.y, "half extent"),
                             AtLeastMin(s.halfExtents.z, "half extent")};
            break;
        case ShapeKind::Sphere:
            s.radius = AtLeastMin(s.radius, "radius");
            break;
        case ShapeKind::Capsule:
            s.radius = AtLeastMin(s.radius, "radius");
            if (!Finite(s.height) || s.height < 2.0f * s.radius) s.height = 2.0f * s.radius;
            break;
    }
    return s;
}

float CapsuleHalfSegment(const ColliderShape& s) { return std::max(0.0f, 0.5f * s.height - s.radius); }

// Ray tests below run in the collider's local frame with a unit direction and
// give the entry distance; a ray starting inside the shape misses it.

bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& normal) {
    float b = o.dot(d);
    float c = o.dot(o) - r * r;
    if (c < 0.0f || b > 0.0f) return false;
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    normal = (o + d * t).normalized();
    return true;
}

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& normal) {
    // Starting strictly inside (a walker's probe from within its own body), every face lies
    // behind on one side and ahead on the other: RayEntersBox finds no face to enter by.
    if (std::fabs(o.x()) < h.x() && std::fabs(o.y()) < h.y() && std::fabs(o.z()) < h.z()) return false;
    int axis = -1;
    float side = 0.0f;
    if (!RayEntersBox({o.x(), o.y(), o.z()}, {d.x(), d.y(), d.z()}, {h.x(), h.y(), h.z()}, t, axis, side)) return false;
    normal = btVector3(0, 0, 0);
    normal[axis] = side;
    return true;
}

// Whether the segment from o over [0, maxT] along the direction whose
// componentwise inverse is `inv` passes through the box [lo, hi] (touching counts).
bool RayMeetsBox(const btVector3& o, const btVector3& inv, float maxT, const btVector3& lo, const btVector3& hi) {
    float t0 = 0.0f, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        float a = (lo[i] - o[i]) * inv[i];
        float b = (hi[i] - o[i]) * inv[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Rounding room for a slab test against a box round a shape.
constexpr float kSlabPad = 0.01f;
// A lone ray inside a gather tries each loose box it holds up to this many.
constexpr std::size_t kRayGatheredBoxes = 16;
// Metres across x up to which a gathered leaf is sorted for the gathers inside it; a wider one
// (a long wall) is tried by each of them.
constexpr float kSortedLeafWidth = 4.0f;

bool BoxesMeet(const btVector3& alo, const btVector3& ahi, const btVector3& blo, const btVector3& bhi) {
    return alo.x() <= bhi.x() && blo.x() <= ahi.x() && alo.y() <= bhi.y() && blo.y() <= ahi.y() &&
           alo.z() <= bhi.z() && blo.z() <= ahi.z();
}

// Boxes filed in square cells over the ground: the loose boxes (colliders that
// only answer queries, see PhysicsSettings::queryOnlyKinematics) with their
// bounding boxes, and beside them Bullet's solids with their broadphase
// boxes. The cells are hashed into buckets, so the grid needs no bounds; a
// box that moves within its cells only has its box written, one that crosses
// into others is filed again, so the grid is always up to date and a query
// never waits for it to be rebuilt.
class LooseBoxes {
public:
    // Cells `cell` metres square (two hit boxes side by side, by default); a box over more
    // cells than `cellsPerBox` is tried by every query instead.
    explicit LooseBoxes(float cell = 1.0f, long cellsPerBox = 16)
        : cell_(cell), inverseCell_(1.0f / cell), maxCellsPerBox_(cellsPerBox) {}

    int Add(int slot, const btVector3& lo, const btVector3& hi) {
        boxes_.push_back({lo, hi, slot});
        const int at = static_cast<int>(boxes_.size()) - 1;
        if (boxes_.size() * 2 > buckets_.size()) {
            Refile();
        } else {
            File(at);
            if (entries_.size() > buckets_.size()) Refile();  // large boxes fill many cells each
        }
        Grow(lo, hi);
        return at;
    }
    // The slot that took place `at`'s room (or -1): its place is now `at`.
    int Remove(int at) {
        Unfile(at);
        const int last = static_cast<int>(boxes_.size()) - 1;
        int moved = -1;
        if (at != last) {
            Unfile(last);
            boxes_[static_cast<std::size_t>(at)] = boxes_.back();
            File(at);
            moved = boxes_[static_cast<std::size_t>(at)].slot;
        }
        boxes_.pop_back();
        return moved;
    }
    void Move(int at, const btVector3& lo, const btVector3& hi) {
        Box& b = boxes_[static_cast<std::size_t>(at)];
        if (Cell(lo.x()) != b.x0 || Cell(hi.x()) != b.x1 || Cell(lo.z()) != b.z0 || Cell(hi.z()) != b.z1) {
            Unfile(at);
            b.lo = lo;
            b.hi = hi;
            File(at);
        } else {
            b.lo = lo;
            b.hi = hi;
        }
        Grow(lo, hi);
    }
    bool Empty() const { return boxes_.empty(); }
    const btVector3& Lo(int at) const { return boxes_[static_cast<std::size_t>(at)].lo; }
    const btVector3& Hi(int at) const { return boxes_[static_cast<std::size_t>(at)].hi; }
    // Shrinks the box round every box back to them (it only grows as they move).
    void Tighten() {
        allLo_ = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        allHi_ = -allLo_;
        for (const Box& b : boxes_) Grow(b.lo, b.hi);
    }

    // Calls f(slot, lo, hi) for every box, in their order.
    template <class F>
    void Every(F&& f) const {
        for (const Box& b : boxes_) f(b.slot, b.lo, b.hi);
    }

    // Whether [lo, hi] meets the box round every box: when not, it meets none of them.
    bool Near(const btVector3& lo, const btVector3& hi) const { return BoxesMeet(lo, hi, allLo_, allHi_); }

    // Calls f(slot) once for every box that meets [lo, hi].
    template <class F>
    void Meeting(const btVector3& lo, const btVector3& hi, F&& f) {
        if (boxes_.empty()) return;
        const int x0 = Cell(std::max(lo.x(), allLo_.x())), x1 = Cell(std::min(hi.x(), allHi_.x()));
        const int z0 = Cell(std::max(lo.z(), allLo_.z())), z1 = Cell(std::min(hi.z(), allHi_.z()));
        if (x0 > x1 || z0 > z1) return;
        const long cells = (static_cast<long>(x1) - x0 + 1) * (static_cast<long>(z1) - z0 + 1);
        if (boxes_.size() < kGridFrom || cells * 2 > static_cast<long>(boxes_.size())) {
            for (const Box& b : boxes_)
                if (BoxesMeet(b.lo, b.hi, lo, hi)) f(b.slot);
            return;
        }
        ++stamp_;
        for (int box : big_) Offer(box, lo, hi, f);
        for (int cx = x0; cx <= x1; ++cx)
            for (int cz = z0; cz <= z1; ++cz) Visit(cx, cz, [&](int box) { Offer(box, lo, hi, f); });
    }

    // Calls f(slot) once for every box the segment from `origin` over
    // [0, maxT] along unit `dir` may pass through, and maybe a few more.
    template <class F>
    void OnRay(const btVector3& origin, const btVector3& dir, const btVector3& inverse, float maxT, F&& f) {
        OnRay(origin, dir, inverse, maxT, f, [] { return std::numeric_limits<float>::infinity(); });
    }
    // The same, but the walk along the cells stops at the first entered farther than cut()
    // says (the caller's nearest hit so far, with room): a box the ray meets nearer has its
    // cell entered nearer.
    template <class F, class Cut>
    void OnRay(const btVector3& origin, const btVector3& dir, const btVector3& inverse, float maxT, F&& f, Cut&& cut) {
        if (boxes_.empty()) return;
        // Only the part of the ray inside the boxes' reach is walked.
        float t0 = 0.0f, t1 = maxT;
        for (int i = 0; i < 3; ++i) {
            float a = (allLo_[i] - kRayPad - origin[i]) * inverse[i];
            float b = (allHi_[i] + kRayPad - origin[i]) * inverse[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return;
        }
        const btVector3 pad(kRayPad, kRayPad, kRayPad);
        const btVector3 from = origin + dir * t0, to = origin + dir * t1;
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        lo -= pad;
        hi += pad;
        // A short ray: the boxes round it, each tried against the box round the ray.
        if ((static_cast<long>(Cell(hi.x())) - Cell(lo.x()) + 1) * (static_cast<long>(Cell(hi.z())) - Cell(lo.z()) + 1) <=
            kShortRayCells)
            return Meeting(lo, hi, f);
        const auto offer = [&](int box) {
            const Box& b = boxes_[static_cast<std::size_t>(box)];
            if (b.stamp == stamp_) return;
            b.stamp = stamp_;
            if (BoxesMeet(b.lo, b.hi, lo, hi) && RayMeetsBox(origin, inverse, maxT, b.lo - pad, b.hi + pad)) f(b.slot);
        };
        ++stamp_;
        if (boxes_.size() < kGridFrom) {
            for (std::size_t i = 0; i < boxes_.size(); ++i) offer(static_cast<int>(i));
            return;
        }
        for (int box : big_) offer(box);
        // The cells the ray's shadow on the ground crosses, in order (a
        // vertical ray stays in one), from where it enters the reach to where it leaves.
        const float x = (origin.x() + dir.x() * t0) / cell_, z = (origin.z() + dir.z() * t0) / cell_;
        int cx = Cell(x * cell_), cz = Cell(z * cell_);
        const float dx = dir.x() / cell_, dz = dir.z() / cell_;
        const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
        constexpr float kNever = std::numeric_limits<float>::infinity();
        float nextX = dx != 0 ? t0 + (static_cast<float>(cx + (dx > 0)) - x) / dx : kNever;
        float nextZ = dz != 0 ? t0 + (static_cast<float>(cz + (dz > 0)) - z) / dz : kNever;
        const float everyX = dx != 0 ? std::fabs(1.0f / dx) : kNever, everyZ = dz != 0 ? std::fabs(1.0f / dz) : kNever;
        for (;;) {
            Visit(cx, cz, offer);
            float entry;
            if (nextX < nextZ) {
                if (nextX > t1) break;
                entry = nextX;
                cx += stepX;
                nextX += everyX;
            } else {
                if (nextZ > t1) break;
                entry = nextZ;
                cz += stepZ;
                nextZ += everyZ;
            }
            if (entry > cut()) break;
        }
    }

private:
    static constexpr std::size_t kGridFrom = 24;  // fewer boxes: one pass over all is cheaper
    static constexpr float kRayPad = kSlabPad;
    static constexpr long kShortRayCells = 4;
    int Cell(float v) const {
        const float c = std::clamp(v * inverseCell_, -1.0e6f, 1.0e6f);
        const int i = static_cast<int>(c);
        return i - (c < static_cast<float>(i));  // floor
    }

    struct Box {
        btVector3 lo, hi;
        int slot = -1;
        int x0 = 0, x1 = -1, z0 = 0, z1 = -1;  // its cells, while filed in them
        bool big = false;
        mutable std::uint32_t stamp = 0;  // the query that last looked at it
    };
    // One box in one cell; a bucket's entries are chained through `next`,
    // and entries left free are chained from free_, so a crowd that keeps
    // crossing cells reuses them and allocates nothing.
    struct Entry {
        int cx, cz;
        int box;
        int next;
    };

    std::size_t Bucket(int cx, int cz) const {
        return ((static_cast<unsigned>(cx) * 73856093u) ^ (static_cast<unsigned>(cz) * 19349663u)) &
               (buckets_.size() - 1);
    }
    template <class F>
    void Visit(int cx, int cz, F&& f) {
        for (int e = buckets_[Bucket(cx, cz)]; e >= 0;) {
            const Entry& en = entries_[static_cast<std::size_t>(e)];
            if (en.cx == cx && en.cz == cz) f(en.box);
            e = en.next;
        }
    }
    template <class F>
    void Offer(int box, const btVector3& lo, const btVector3& hi, F& f) {
        const Box& b = boxes_[static_cast<std::size_t>(box)];
        if (b.stamp == stamp_) return;
        b.stamp = stamp_;
        if (BoxesMeet(b.lo, b.hi, lo, hi)) f(b.slot);
    }

    void File(int at) {
        Box& b = boxes_[static_cast<std::size_t>(at)];
        b.x0 = Cell(b.lo.x());
        b.x1 = Cell(b.hi.x());
        b.z0 = Cell(b.lo.z());
        b.z1 = Cell(b.hi.z());
        b.big = (static_cast<long>(b.x1) - b.x0 + 1) * (static_cast<long>(b.z1) - b.z0 + 1) > maxCellsPerBox_;
        if (b.big) {
            big_.push_back(at);
            return;
        }
        for (int cx = b.x0; cx <= b.x1; ++cx)
            for (int cz = b.z0; cz <= b.z1; ++cz) {
                int& head = buckets_[Bucket(cx, cz)];
                int e = free_;
                if (e >= 0) {
                    free_ = entries_[static_cast<std::size_t>(e)].next;
                    entries_[static_cast<std::size_t>(e)] = {cx, cz, at, head};
                } else {
                    e = static_cast<int>(entries_.size());
                    entries_.push_back({cx, cz, at, head});
                }
                head = e;
            }
    }
    void Unfile(int at) {
        const Box& b = boxes_[static_cast<std::size_t>(at)];
        if (b.big) {
            std::erase(big_, at);
            return;
        }
        for (int cx = b.x0; cx <= b.x1; ++cx)
            for (int cz = b.z0; cz <= b.z1; ++cz) {
                for (int* link = &buckets_[Bucket(cx, cz)]; *link >= 0;) {
                    Entry& en = entries_[static_cast<std::size_t>(*link)];
                    if (en.box == at && en.cx == cx && en.cz == cz) {
                        const int e = *link;
                        *link = en.next;
                        en.next = free_;
                        free_ = e;
                        break;
                    }
                    link = &en.next;
                }
            }
    }
    // More buckets for more boxes, or for the cells they fill; the reach starts again from the boxes as they are.
    void Refile() {
        std::size_t count = 64;
        while (count < boxes_.size() * 4 || count < entries_.size() * 2) count *= 2;
        buckets_.assign(count, -1);
        entries_.clear();
        entries_.reserve(boxes_.size() * 8);
        free_ = -1;
        big_.clear();
        allLo_ = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        allHi_ = -allLo_;
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            File(static_cast<int>(i));
            Grow(boxes_[i].lo, boxes_[i].hi);
        }
    }
    // The box round every box (it only grows until the next refile).
    void Grow(const btVector3& lo, const btVector3& hi) {
        allLo_.setMin(lo);
        allHi_.setMax(hi);
    }

    float cell_, inverseCell_;
    long maxCellsPerBox_;
    std::vector<Box> boxes_;
    std::vector<int> buckets_;  // each bucket's first entry, or -1
    std::vector<Entry> entries_;
    int free_ = -1;
    std::vector<int> big_;
    btVector3 allLo_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
    btVector3 allHi_{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
    std::uint32_t stamp_ = 0;
};

bool RayCapsule(const btVector3& o, const btVector3& d, float r, float hh, float& t, btVector3& normal) {
    float yc = std::clamp(o.y(), -hh, hh);
    btVector3 fromAxis(o.x(), o.y() - yc, o.z());
    if (fromAxis.length2() < r * r) return false;
    bool hit = false;
    float a = d.x() * d.x() + d.z() * d.z();
    if (a > 1e-12f) {
        float b = o.x() * d.x() + o.z() * d.z();
        float c = o.x() * o.x() + o.z() * o.z() - r * r;
        float disc = b * b - a * c;
        if (disc >= 0.0f) {
            float ts = (-b - std::sqrt(disc)) / a;
            float y = o.y() + ts * d.y();
            if (ts >= 0.0f && std::fabs(y) <= hh) {
                t = ts;
                normal = btVector3(o.x() + ts * d.x(), 0.0f, o.z() + ts * d.z()).normalized();
                hit = true;
            }
        }
    }
    // The origin is outside every part, so the capsule's first entry is the
    // earliest entry into the side or either end ball.
    for (float cy : {hh, -hh}) {
        float tc;
        btVector3 nc(0, 0, 0);
        if (RaySphere(o - btVector3(0, cy, 0), d, r, tc, nc) && (!hit || tc < t)) {
            t = tc;
            normal = nc;
            hit = true;
        }
    }
    return hit;
}

}  // namespace

struct PhysicsWorld::Impl {
    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
        bool enabled = false;
        bool inWorld = false;   // enabled and alive: queries and contacts know it
        bool inBullet = false;  // in Bullet's world (always, when inWorld, unless queryOnly)
        bool queryOnly = false; // kept out of Bullet while nothing it may touch is near
        int loose = -1;         // its place among the loose boxes, while queryOnly and inWorld
        int solid = -1;         // its place among the solids, while in Bullet and neither a trigger nor queryOnly
        int uid = 0;            // its broadphase id, kept for its next time in Bullet
        int bulletPlace = -1;   // in looseInBullet, while a loose box is in Bullet
        btVector3 ballCentre;   // the shape's bounding ball in its own frame
        float ballRadius = 0.0f;
        std::uint32_t stamp = 0;
        ColliderShape shape;
        bool isTrigger = false;
        BodyKind kind = BodyKind::Static;
        float mass = 0.0f;
        std::uint64_t userValue = 0;
        int group = kNoGroup;
        bool touchesTriggers = true;
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btRigidBody> body;
        std::vector<ColliderId> ignored;  // sorted
        bool poseChanged = true;  // since TakePoseChange last asked
    };

    struct PendingForce {
        ColliderId id;
        btVector3 force;
        btVector3 lever;
    };

    // Decides every pair Bullet's broadphase proposes, so pairs that may not
    // touch never reach the narrow phase or the solver.
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            return impl->PairAllowed(impl->slots[o0->getUserIndex()], impl->slots[o1->getUserIndex()]);
        }
    };

    struct RayCollector : btDbvt::ICollide {
        const Impl* impl = nullptr;
        btVector3 origin;
        btVector3 dir;
        float maxDistance = 0.0f;
        int skipGroup = kNoGroup;
        bool hitTriggers = false;
        bool hit = false;
        int bestSlot = -1;
        float bestT = 0.0f;
        btVector3 bestNormal{0, 0, 0};

        void Process(const btDbvtNode* leaf) override {
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int index = obj->getUserIndex();
            if (impl->slots[index].queryOnly) return;  // answered from the loose boxes
            ProcessIndex(index);
        }

        void ProcessIndex(int index) {
            const Slot& s = impl->slots[index];
            if (s.isTrigger && !hitTriggers) return;
            if (skipGroup != kNoGroup && s.group == skipGroup) return;
            const btTransform& xf = s.body->getWorldTransform();
            TryShape(index, s, xf, dir * xf.getBasis());
        }

        // `localDir` is the ray's direction in the shape's frame.
        void TryShape(int index, const Slot& s, const btTransform& xf, const btVector3& localDir) {
            const btMatrix3x3& basis = xf.getBasis();
            btVector3 o = (origin - xf.getOrigin()) * basis;  // row vector times basis: inverse rotation
            const btVector3& d = localDir;
            float t = 0.0f;
            btVector3 n(0, 0, 0);
            bool found = false;
            switch (s.shape.kind) {
                case ShapeKind::Box:
                    found = RayBox(o, d, ToBt(s.shape.halfExtents), t, n);
                    break;
                case ShapeKind::Sphere:
                    found = RaySphere(o, d, s.shape.radius, t, n);
                    break;
                case ShapeKind::Capsule:
                    found = RayCapsule(o, d, s.shape.radius, CapsuleHalfSegment(s.shape), t, n);
                    break;
            }
            if (!found || t > maxDistance) return;
            if (hit && (t > bestT || (t == bestT && impl->IdOf(index) > impl->IdOf(bestSlot)))) return;
            hit = true;
            bestSlot = index;
            bestT = t;
            bestNormal = basis * n;
        }
    };

    // Several rays at once: every leaf the box around all of them meets is
    // tried against each, so one walk of the tree serves the whole bundle.
    struct BundleCollector : btDbvt::ICollide {
        RayCollector* rays = nullptr;
        int count = 0;
        std::vector<const btDbvtNode*>* leaves = nullptr;  // every leaf tried, for RayCastWithinBundle
        std::vector<int>* loose = nullptr;                  // and every loose box
        // The rays share their direction, their range and their filters, so
        // the leaf is looked up, filtered and turned into its frame once.
        void Process(const btDbvtNode* leaf) override {
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int index = obj->getUserIndex();
            if (rays[0].impl->slots[index].queryOnly) return;
            if (Try(index)) leaves->push_back(leaf);
        }
        // A loose box's bounds [lo, hi] are its shape's as it stands now, so
        // a ray whose line passes beside them seen from above (farther than a
        // rounding's width) cannot meet the shape and is not tried against it.
        void ProcessLoose(int index, const btVector3& lo, const btVector3& hi) {
            const float cx = 0.5f * (lo.x() + hi.x()), cz = 0.5f * (lo.z() + hi.z());
            const RayCollector& first = rays[0];
            const float dx = first.dir.x(), dz = first.dir.z();
            const float beside = (0.5f * (hi.x() - lo.x()) + kSlabPad) * std::fabs(dz) +
                                 (0.5f * (hi.z() - lo.z()) + kSlabPad) * std::fabs(dx);
            unsigned tried = 0;
            for (int i = 0; i < count; ++i) {
                const float across = (cx - rays[i].origin.x()) * dz - (cz - rays[i].origin.z()) * dx;
                if (std::fabs(across) <= beside) tried |= 1u << i;
            }
            if (Try(index, tried)) loose->push_back(index);
        }
        bool Try(int index, unsigned tried = ~0u) {
            const RayCollector& first = rays[0];
            const Slot& s = first.impl->slots[index];
            if (s.isTrigger && !first.hitTriggers) return false;
            if (first.skipGroup != kNoGroup && s.group == first.skipGroup) return false;
            if (tried == 0) return true;
            const btTransform& xf = s.body->getWorldTransform();
            const btVector3 localDir = first.dir * xf.getBasis();
            for (int i = 0; i < count; ++i)
                if (tried & (1u << i)) rays[i].TryShape(index, s, xf, localDir);
            return true;
        }
    };

    struct OverlapCollector : btDbvt::ICollide {
        const Impl* impl = nullptr;
        btVector3 center;
        float radius = 0.0f;
        bool hitTriggers = true;
        std::vector<ColliderId>* out = nullptr;

        void Process(const btDbvtNode* leaf) override {
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int index = obj->getUserIndex();
            if (!impl->slots[index].queryOnly) ProcessIndex(index);
        }

        void ProcessIndex(int index) {
            const Slot& s = impl->slots[index];
            if (s.isTrigger && !hitTriggers) return;
            const btTransform& xf = s.body->getWorldTransform();
            btVector3 c = (center - xf.getOrigin()) * xf.getBasis();
            float reach = radius;
            btVector3 nearest(0, 0, 0);
            switch (s.shape.kind) {
                case ShapeKind::Box: {
                    const Vec3& h = s.shape.halfExtents;
                    nearest = btVector3(std::clamp(c.x(), -h.x, h.x), std::clamp(c.y(), -h.y, h.y),
                                        std::clamp(c.z(), -h.z, h.z));
                    break;
                }
                case ShapeKind::Sphere:
                    nearest = btVector3(0, 0, 0);
                    reach += s.shape.radius;
                    break;
                case ShapeKind::Capsule: {
                    float hh = CapsuleHalfSegment(s.shape);
                    nearest = btVector3(0, std::clamp(c.y(), -hh, hh), 0);
                    reach += s.shape.radius;
                    break;
                }
            }
            if ((c - nearest).length2() <= reach * reach) out->push_back(impl->IdOf(index));
        }
    };

    PhysicsSettings settings;
    btDefaultCollisionConfiguration& config = SharedCollisionConfiguration();
    AwakePairsDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    RestingAwareWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;  // reused last-freed first
    std::size_t liveCount = 0;
    double accumulator = 0.0;
    std::vector<PendingForce> pendingForces;
    std::vector<ColliderId> staleBounds;  // kinematic boxes the next Step refreshes
    int dynamicInWorld = 0;               // none: nothing can sleep, nothing to wake
    std::vector<ContactPair> touching;  // sorted; as of the last substep
    std::vector<ContactPair> scratch;
    std::vector<ContactPair> lastScratch;  // the last substep's touching pairs, in the manifolds' order
    bool touchingFromLast = true;          // touching is those pairs sorted, nothing taken out since
    std::vector<ContactPair> begins;
    // Queries reuse these so a steady ray cast allocates nothing.
    mutable btAlignedObjectArray<const btDbvtNode*> stack;
    mutable RayCollector ray;
    mutable RayCollector bundleRays[PhysicsWorld::kMaxBundle];
    mutable BundleCollector bundle;
    mutable std::vector<const btDbvtNode*> bundleLeaves;
    mutable OverlapCollector overlap;
    // Counts every change a query could see; a gather holds while it stands still.
    std::uint64_t changes = 0;
    LooseBoxes loose;
    // Every collider in Bullet's broadphase but triggers and loose boxes, filed by its leaf's
    // box as the last refresh left it (a leaf's box only grows at a refresh: Bullet moving it
    // to its tree of resting leaves shrinks it to the collider's own), so the cells round a
    // gather's box hold every leaf whose box meets it. Cells of 4 m: a walker's gather meets
    // one to four, a ray's shadow crosses few; a large building fills many.
    LooseBoxes solids{4.0f, 256};
    std::vector<int> solidsRefreshed;  // whose leaves were refreshed since the solids were filed again
    std::vector<int> looseInBullet;  // loose boxes a dynamic body is near: in Bullet too
    std::vector<int> wanted;
    struct Reach {
        btVector3 lo, hi;  // the box a dynamic body may reach over the step
        int slot;
    };
    std::vector<Reach> reaches;
    std::uint32_t stamp = 0;
    mutable std::vector<int> bundleLoose;
    // A loose box a gather met, with its bounds as they were then (and are, while the gather holds).
    struct GatheredBox {
        btVector3 lo, hi;
        int index;
    };
    struct Gather {
        std::vector<const btDbvtNode*> leaves;
        std::vector<GatheredBox> loose;  // what the loose boxes' grid gives for the box
        // The same boxes by their low x, and the widest of them across x, made when a gather
        // inside this one first asks: a walker's few are found without trying every one. So
        // are the leaves no wider than kSortedLeafWidth; the wider ones (a long wall) apart.
        std::vector<GatheredBox> byX;
        float widestX = 0.0f;
        std::vector<const btDbvtNode*> leavesByX, wideLeaves;
        bool sorted = false;
        btDbvtVolume box;
        std::uint64_t at = 0;  // `changes` when it was made
        bool valid = false;

        // Calls f(box) for every loose box it holds that may meet [lo, hi] (and maybe a few
        // more): all of them while they are few, else those the x-sorted list puts there.
        template <class F>
        void LooseMeeting(const btVector3& lo, const btVector3& hi, F&& f) {
            if (loose.size() <= kRayGatheredBoxes) {
                for (const GatheredBox& b : loose) f(b);
                return;
            }
            if (!sorted) SortByX();
            auto it = std::lower_bound(byX.begin(), byX.end(), lo.x() - widestX - kSlabPad,
                                       [](const GatheredBox& b, float x) { return b.lo.x() < x; });
            for (; it != byX.end() && it->lo.x() <= hi.x(); ++it) f(*it);
        }

        void SortByX() {
            byX.assign(loose.begin(), loose.end());
            std::sort(byX.begin(), byX.end(), [](const GatheredBox& a, const GatheredBox& b) {
                return a.lo.x() < b.lo.x() || (a.lo.x() == b.lo.x() && a.index < b.index);
            });
            widestX = 0.0f;
            for (const GatheredBox& b : byX) widestX = std::max(widestX, b.hi.x() - b.lo.x());
            leavesByX.clear();
            wideLeaves.clear();
            for (const btDbvtNode* leaf : leaves)
                (leaf->volume.Maxs().x() - leaf->volume.Mins().x() <= kSortedLeafWidth ? leavesByX : wideLeaves)
                    .push_back(leaf);
            std::sort(leavesByX.begin(), leavesByX.end(), [](const btDbvtNode* a, const btDbvtNode* b) {
                return a->volume.Mins().x() < b->volume.Mins().x() || (a->volume.Mins().x() == b->volume.Mins().x() && std::less<>{}(a, b));
            });
            sorted = true;
        }
    };
    Gather gathers[PhysicsWorld::kGatherSlots];

    // The lone ray's collector tried against a caller's list that holds every collider the ray
    // could meet: each as the walk would try it (a leaf or a loose box it could not meet would be
    // missed all the same). Kept out of the cast itself, whose tree walk it would crowd.
    template <class OnRay>
    [[gnu::noinline]] void TryListed(const ColliderId* list, int count, const OnRay& onRay) {
        for (int i = 0; i < count; ++i) {
            const Slot* s = Find(list[i]);
            if (!s || !s->inWorld) continue;
            // Its box as the grid or the broadphase holds it: the ray that misses it misses the shape.
            if (s->queryOnly) {
                if (!onRay(loose.Lo(s->loose), loose.Hi(s->loose))) continue;
            } else if (const btBroadphaseProxy* proxy = s->body->getBroadphaseHandle()) {
                if (!onRay(proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            }
            ray.ProcessIndex(static_cast<int>(list[i].index));
        }
    }

    // The gather that holds every leaf a query inside `volume` could meet, if one does.
    Gather* GatheredFor(const btDbvtVolume& volume, int skipGroup, QueryTriggers triggers) {
        if (skipGroup != kNoGroup || triggers != QueryTriggers::Ignore) return nullptr;
        for (Gather& g : gathers)
            if (g.valid && g.at == changes && g.box.Contain(volume)) return &g;
        return nullptr;
    }

    explicit Impl(const PhysicsSettings& s) : settings(s) {
        if (!Finite(settings.fixedStep) || settings.fixedStep <= 0.0f) {
            Debug::LogWarning("Physics: fixed step must be positive; using 1/60 s");
            settings.fixedStep = 1.0f / 60.0f;
        }
        if (settings.maxSubSteps < 1) settings.maxSubSteps = 1;
        if (!Finite(settings.gravity)) settings.gravity = {0.0f, -9.81f, 0.0f};
        world.setGravity(ToBt(settings.gravity));
        world.getSolverInfo().m_leastSquaresResidualThreshold = kSolverSettled;
        // Static colliders only move through SetPose, which refreshes their box itself.
        world.setForceUpdateAllAabbs(false);
        world.refreshed = &solidsRefreshed;
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        ray.impl = this;
        for (RayCollector& r : bundleRays) r.impl = this;
        bundle.rays = bundleRays;
        bundle.leaves = &bundleLeaves;
        bundle.loose = &bundleLoose;
        bundleLeaves.reserve(256);
        bundleLoose.reserve(256);
        overlap.impl = this;
        for (Gather& g : gathers) {
            g.leaves.reserve(256);
            g.loose.reserve(256);
            g.byX.reserve(256);
            g.leavesByX.reserve(256);
            g.wideLeaves.reserve(64);
        }
    }

    ~Impl() {
        // The world touches every body it still holds while it shuts down.
        for (Slot& s : slots)
            if (s.inBullet) world.removeRigidBody(s.body.get());
    }

    ColliderId IdOf(int index) const {
        return {static_cast<std::uint32_t>(index), slots[static_cast<std::size_t>(index)].generation};
    }

    Slot* Find(ColliderId id) {
        if (id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return (s.alive && s.generation == id.generation) ? &s : nullptr;
    }
    const Slot* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }

    static bool Ignores(const Slot& a, ColliderId b) {
        return std::binary_search(a.ignored.begin(), a.ignored.end(), b);
    }

    // Which pairs may touch: never two triggers, never a body with its own
    // group, never an ignored pair. Two solid bodies need one dynamic among
    // them (static and kinematic bodies do not push each other); a trigger
    // needs a partner that is not static, as a pick-up waits for a player.
    bool PairAllowed(const Slot& a, const Slot& b) const {
        if (a.group != kNoGroup && a.group == b.group) return false;
        if (a.isTrigger && b.isTrigger) return false;
        if (a.isTrigger || b.isTrigger) {
            if (a.kind == BodyKind::Static && b.kind == BodyKind::Static) return false;
            if (!(a.isTrigger ? b : a).touchesTriggers) return false;
        } else if (a.kind != BodyKind::Dynamic && b.kind != BodyKind::Dynamic) {
            return false;
        }
        const Slot& smaller = a.ignored.size() <= b.ignored.size() ? a : b;
        const Slot& other = &smaller == &a ? b : a;
        return !Ignores(smaller, IdOf(other.body->getUserIndex()));
    }

    void ApplyKind(Slot& s) {
        btRigidBody& body = *s.body;
        btVector3 inertia(0, 0, 0);
        if (s.kind == BodyKind::Dynamic) {
            s.btShape->calculateLocalInertia(s.mass, inertia);
            body.setMassProps(s.mass, inertia);
            body.setSleepingThresholds(kRestSpeed, kRestSpin);
        } else {
            body.setMassProps(0.0f, inertia);
        }
        int flags =
            body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (s.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (s.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
    }

    // The box Bullet's broadphase would give it (a contact's reach round the shape).
    static void BoundsOf(const Slot& s, btVector3& lo, btVector3& hi) {
        s.body->getCollisionShape()->getAabb(s.body->getWorldTransform(), lo, hi);
        const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        lo -= reach;
        hi += reach;
    }

    void AddToWorld(Slot& s) {
        btRigidBody* body = s.body.get();
        s.queryOnly = settings.queryOnlyKinematics && s.kind == BodyKind::Kinematic && !s.isTrigger &&
                      !s.touchesTriggers;
        if (s.queryOnly) {
            // Its broadphase id is taken now, as it would be in Bullet, so pairs
            // it joins later order their two bodies as they always did.
            s.uid = ++broadphase.m_gid;
            btVector3 lo, hi;
            BoundsOf(s, lo, hi);
            s.loose = loose.Add(body->getUserIndex(), lo, hi);
            s.inWorld = true;
            WakeAround(s);
            return;
        }
        // Every pair goes through PairFilter, so Bullet's own group masks stay open.
        world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (s.kind == BodyKind::Kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
        if (s.kind == BodyKind::Dynamic) {
            body->forceActivationState(ACTIVE_TAG);
            ++dynamicInWorld;
        }
        // Gives the broadphase box the margin every later refresh adds; ray
        // casts rely on it to find a surface lying exactly at their range.
        world.updateSingleAabb(body);
        s.inWorld = true;
        s.inBullet = true;
        if (!s.isTrigger) {
            const btDbvtVolume& box = LeafOf(s)->volume;
            s.solid = solids.Add(body->getUserIndex(), box.Mins(), box.Maxs());
        }
        WakeAround(s);
    }

    static const btDbvtNode* LeafOf(const Slot& s) {
        return static_cast<const btDbvtProxy*>(s.body->getBroadphaseHandle())->leaf;
    }

    // Files the solids whose leaves were refreshed again by their leaves' boxes.
    void FileSolids() {
        for (int index : solidsRefreshed) {
            const Slot& s = slots[static_cast<std::size_t>(index)];
            if (s.solid < 0) continue;
            const btDbvtVolume& box = LeafOf(s)->volume;
            solids.Move(s.solid, box.Mins(), box.Maxs());
        }
        solidsRefreshed.clear();
    }

    // A leaf's box refreshed by Bullet's broadphase, and noted for the solids.
    void RefreshLeaf(Slot& s) {
        world.updateSingleAabb(s.body.get());
        solidsRefreshed.push_back(s.body->getUserIndex());
    }

    void RemoveFromWorld(Slot& s) {
        if (!s.inWorld) return;
        if (s.kind == BodyKind::Dynamic) --dynamicInWorld;
        WakeAround(s);
        if (s.queryOnly) {
            if (s.inBullet) LeaveBullet(s);
            const int moved = loose.Remove(s.loose);
            if (moved >= 0) slots[static_cast<std::size_t>(moved)].loose = s.loose;
            s.loose = -1;
            s.queryOnly = false;
        } else {
            if (s.solid >= 0) {
                const int moved = solids.Remove(s.solid);
                if (moved >= 0) slots[static_cast<std::size_t>(moved)].solid = s.solid;
                s.solid = -1;
            }
            world.removeRigidBody(s.body.get());
            s.inBullet = false;
        }
        s.inWorld = false;
    }

    // A loose box joins Bullet under the id it took when it came into the world.
    void EnterBullet(Slot& s) {
        btRigidBody* body = s.body.get();
        const int next = broadphase.m_gid;
        broadphase.m_gid = s.uid - 1;
        world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        broadphase.m_gid = next;
        body->forceActivationState(DISABLE_DEACTIVATION);
        world.updateSingleAabb(body);
        s.inBullet = true;
        s.bulletPlace = static_cast<int>(looseInBullet.size());
        looseInBullet.push_back(body->getUserIndex());
    }

    void LeaveBullet(Slot& s) {
        world.removeRigidBody(s.body.get());
        s.inBullet = false;
        const std::size_t at = static_cast<std::size_t>(s.bulletPlace);
        looseInBullet[at] = looseInBullet.back();
        slots[static_cast<std::size_t>(looseInBullet[at])].bulletPlace = static_cast<int>(at);
        looseInBullet.pop_back();
        s.bulletPlace = -1;
    }

    // Before a step of `seconds`: every loose box a dynamic body it may touch
    // could come near during the step is in Bullet, the others are not. A
    // body's reach over the step is its bounding ball grown by its speed and
    // by gravity's pull, and Bullet's own look one substep ahead.
    void SettleLoose(double seconds) {
        if (loose.Empty() && looseInBullet.empty()) return;
        ++stamp;
        wanted.clear();
        if (dynamicInWorld > 0 && !loose.Empty()) {
            loose.Tighten();  // most corpses lie far from the living: one look at the box round them all
            const float t = static_cast<float>(seconds) + settings.fixedStep;
            const float fall = 0.5f * settings.gravity.Length() * t * t;
            btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
            for (int i = 0; i < moving.size(); ++i) {
                const btRigidBody* body = moving[i];
                if (body->isStaticOrKinematicObject()) continue;
                const Slot& d = slots[static_cast<std::size_t>(body->getUserIndex())];
                const btVector3 center = body->getWorldTransform() * d.ballCentre;
                const float reach = d.ballRadius + body->getLinearVelocity().length() * t + fall + kLooseSlack +
                                    2 * gContactBreakingThreshold;
                const btVector3 r(reach, reach, reach);
                if (!loose.Near(center - r, center + r)) continue;  // nothing loose comes near it
                reaches.push_back({center - r, center + r, body->getUserIndex()});
            }
            if (reaches.size() <= 2) {
                for (const Reach& r : reaches)
                    loose.Meeting(r.lo, r.hi, [&](int index) {
                        Slot& b = slots[static_cast<std::size_t>(index)];
                        if (b.stamp == stamp || !PairAllowed(b, slots[static_cast<std::size_t>(r.slot)])) return;
                        b.stamp = stamp;
                        wanted.push_back(index);
                    });
            } else {
                // Many bodies near the living (corpses round the player's fight): each loose box
                // looks at those whose reach starts along x within the widest reach of it.
                std::sort(reaches.begin(), reaches.end(),
                          [](const Reach& x, const Reach& y) { return x.lo.x() < y.lo.x(); });
                float widest = 0;
                for (const Reach& r : reaches) widest = std::max(widest, r.hi.x() - r.lo.x());
                widest = widest * 1.001f + 1e-3f;
                loose.Every([&](int index, const btVector3& lo, const btVector3& hi) {
                    const Slot& b = slots[static_cast<std::size_t>(index)];
                    auto r = std::lower_bound(reaches.begin(), reaches.end(), lo.x() - widest,
                                              [](const Reach& x, float v) { return x.lo.x() < v; });
                    for (; r != reaches.end() && r->lo.x() <= hi.x(); ++r) {
                        if (!BoxesMeet(lo, hi, r->lo, r->hi)) continue;
                        if (!PairAllowed(b, slots[static_cast<std::size_t>(r->slot)])) continue;
                        wanted.push_back(index);
                        break;
                    }
                });
                for (int index : wanted) slots[static_cast<std::size_t>(index)].stamp = stamp;
            }
            reaches.clear();
        }
        for (std::size_t i = looseInBullet.size(); i-- > 0;) {
            Slot& b = slots[static_cast<std::size_t>(looseInBullet[i])];
            if (b.stamp != stamp) LeaveBullet(b);
        }
        std::sort(wanted.begin(), wanted.end());
        for (int index : wanted)
            if (Slot& b = slots[static_cast<std::size_t>(index)]; !b.inBullet) EnterBullet(b);
    }

    // A sleeping body would not notice the ground vanishing under it or a wall
    // appearing inside it; wake every dynamic body near the change.
    void RefreshStaleBounds() {
        for (ColliderId id : staleBounds)
            if (Slot* s = Find(id); s && s->inBullet) RefreshLeaf(*s);
        staleBounds.clear();
    }

    void WakeAround(const Slot& s) {
        btVector3 lo, hi;
        s.body->getAabb(lo, hi);
        WakeWithin(lo, hi, s);
    }

    // Only bodies the changed one may touch: a zombie walking through a
    // corpse whose touch it ignores must not keep the corpse awake.
    void WakeWithin(const btVector3& lo, const btVector3& hi, const Slot& changed) {
        if (dynamicInWorld == 0) return;
        struct Waker : btBroadphaseAabbCallback {
            const Impl* impl = nullptr;
            const Slot* changed = nullptr;
            bool process(const btBroadphaseProxy* proxy) override {
                auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (obj->isStaticOrKinematicObject()) return true;
                const Slot& other = impl->slots[static_cast<std::size_t>(obj->getUserIndex())];
                if (&other == changed || impl->PairAllowed(*changed, other)) obj->activate(true);
                return true;
            }
        } waker;
        waker.impl = this;
        waker.changed = &changed;
        broadphase.aabbTest(lo, hi, waker);
    }

    // A dynamic body that has stayed still for kRestSeconds is let sleep at
    // once instead of after Bullet's two seconds: a corpse at rest costs the
    // solver nothing until something it can touch moves near it or pushes it.
    void SleepRested() {
        if (dynamicInWorld == 0) return;
        btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
        for (int i = 0; i < moving.size(); ++i) {
            btRigidBody* body = moving[i];
            if (body->isStaticOrKinematicObject()) continue;
            // Bullet moves every body that is not asleep at the end of a substep
            // (an island goes to sleep before its bodies would move).
            if (body->getActivationState() == ISLAND_SLEEPING) continue;
            slots[static_cast<std::size_t>(body->getUserIndex())].poseChanged = true;
            if (body->getActivationState() != ACTIVE_TAG) continue;
            // Bullet adds up the time spent below the body's sleeping thresholds.
            const float still = body->getDeactivationTime();
            if (still >= kRestSeconds && still <= gDeactivationTime) body->setDeactivationTime(gDeactivationTime * 2);
        }
    }

    void TrackContacts() {
        scratch.clear();
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            ColliderId a = IdOf(m->getBody0()->getUserIndex());
            ColliderId b = IdOf(m->getBody1()->getUserIndex());
            ContactPair pair = a < b ? ContactPair{a, b} : ContactPair{b, a};
            bool touches = false;
            for (int k = 0; k < points && !touches; ++k) touches = m->getContactPoint(k).getDistance() <= kTouchSlop;
            if (!touches) touches = std::binary_search(touching.begin(), touching.end(), pair);
            if (touches) scratch.push_back(pair);
        }
        // The same pairs in the same order as the substep before (the manifolds stand as they
        // were, as most do): what touches is what touched, and nothing begins.
        if (touchingFromLast && scratch == lastScratch) return;
        lastScratch.assign(scratch.begin(), scratch.end());
        touchingFromLast = true;
        std::sort(scratch.begin(), scratch.end());
        scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
        std::set_difference(scratch.begin(), scratch.end(), touching.begin(), touching.end(),
                            std::back_inserter(begins));
        touching.swap(scratch);
    }

    void ForgetContactsOf(ColliderId id) {
        if (std::erase_if(touching, [id](const ContactPair& p) { return p.a == id || p.b == id; }) > 0)
            touchingFromLast = false;  // no longer what the last substep's pairs made it
    }

    bool SetPair(Slot& a, Slot& b, bool ignore) {
        ColliderId ia = IdOf(a.body->getUserIndex());
        ColliderId ib = IdOf(b.body->getUserIndex());
        auto setIn = [ignore](std::vector<ColliderId>& list, ColliderId other) {
            auto it = std::lower_bound(list.begin(), list.end(), other);
            bool present = it != list.end() && *it == other;
            if (ignore && !present) list.insert(it, other);
            if (!ignore && present) list.erase(it);
        };
        setIn(a.ignored, ib);
        setIn(b.ignored, ia);
        if (!a.inWorld || !b.inWorld) return true;
        if (a.inBullet && b.inBullet) {
            btBroadphaseProxy* pa = a.body->getBroadphaseHandle();
            btBroadphaseProxy* pb = b.body->getBroadphaseHandle();
            btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
            if (ignore) {
                cache->removeOverlappingPair(pa, pb, &dispatcher);
            } else if (!cache->findPair(pa, pb) &&
                       TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
                // The broadphase only pairs proxies when one of them moves; two
                // resting bodies would otherwise never meet again.
                cache->addOverlappingPair(pa, pb);
            }
        }
        if (!a.body->isStaticOrKinematicObject()) a.body->activate(true);
        if (!b.body->isStaticOrKinematicObject()) b.body->activate(true);
        return true;
    }
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    Impl& w = *impl_;
    ++w.changes;
    std::uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.slots.size());
        w.slots.emplace_back();
    }
    Impl::Slot& s = w.slots[index];
    s.alive = true;
    s.poseChanged = true;
    s.enabled = desc.enabled;
    s.shape = Sanitized(desc.shape);
    s.isTrigger = desc.isTrigger;
    s.kind = desc.body;
    s.mass = 0.0f;
    if (s.kind == BodyKind::Dynamic) {
        s.mass = desc.mass;
        if (!Finite(s.mass) || s.mass <= 0.0f) {
            Debug::LogWarning("Physics: a dynamic collider needs a positive mass; using 1");
            s.mass = 1.0f;
        }
    }
    s.userValue = desc.userValue;
    s.group = desc.group;
    s.touchesTriggers = desc.touchesTriggers;
    s.ignored.clear();
    switch (s.shape.kind) {
        case ShapeKind::Box:
            s.btShape = std::make_unique<btBoxShape>(ToBt(s.shape.halfExtents));
            break;
        case ShapeKind::Sphere:
            s.btShape = std::make_unique<btSphereShape>(s.shape.radius);
            break;
        case ShapeKind::Capsule:
            s.btShape = std::make_unique<btCapsuleShape>(s.shape.radius, 2.0f * CapsuleHalfSegment(s.shape));
            break;
    }
    Vec3 position = desc.position;
    Quat rotation = desc.rotation;
    if (!Finite(position) || !Finite(rotation)) {
        Debug::LogWarning("Physics: collider placed at a non-finite pose; placing it at the origin");
        position = {};
        rotation = Quat::Identity();
    }
    btScalar ballRadius = 0;
    s.btShape->getBoundingSphere(s.ballCentre, ballRadius);
    s.ballRadius = ballRadius;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.btShape.get());
    info.m_startWorldTransform = btTransform(ToBt(Normalized(rotation)), ToBt(position));
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserIndex(static_cast<int>(index));
    w.ApplyKind(s);
    if (s.enabled) w.AddToWorld(s);
    ++w.liveCount;
    return {index, s.generation};
}

bool PhysicsWorld::RemoveCollider(ColliderId id) {
    Impl& w = *impl_;
    ++w.changes;
    Impl::Slot* s = w.Find(id);
    if (!s) return false;
    w.RemoveFromWorld(*s);
    for (ColliderId other : s->ignored) {
        Impl::Slot* o = w.Find(other);
        if (o) std::erase(o->ignored, id);
    }
    s->ignored.clear();
    std::erase_if(w.pendingForces, [id](const Impl::PendingForce& f) { return f.id == id; });
    w.ForgetContactsOf(id);
    s->body.reset();
    s->btShape.reset();
    s->alive = false;
    s->enabled = false;
    if (++s->generation == 0) s->generation = 1;
    w.freeSlots.push_back(id.index);
    --w.liveCount;
    return true;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->Find(id) != nullptr; }

std::size_t PhysicsWorld::ColliderCount() const { return impl_->liveCount; }

std::optional<ColliderInfo> PhysicsWorld::GetInfo(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    if (!s) return std::nullopt;
    return ColliderInfo{s->shape, s->isTrigger, s->kind, s->mass, s->userValue, s->group, s->enabled,
                        s->touchesTriggers};
}

bool PhysicsWorld::SetPose(ColliderId id, Vec3 position, Quat rotation) {
    return SetPose(id, position, rotation, Bounds::Now);
}

bool PhysicsWorld::SetPose(ColliderId id, Vec3 position, Quat rotation, Bounds bounds) {
    Impl& w = *impl_;
    ++w.changes;
    Impl::Slot* s = w.Find(id);
    if (!s) return false;
    if (!Finite(position) || !Finite(rotation)) {
        Debug::LogWarning("Physics: refused a non-finite collider pose");
        return false;
    }
    // Bullet refreshes every kinematic box in each substep anyway; a box
    // refreshed here too would be done twice a frame. Nothing is woken here
    // for such a move either, so where it was is not asked.
    const bool atStep = bounds == Bounds::AtStep && s->kind == BodyKind::Kinematic;
    btVector3 lo, hi;
    if (s->inWorld && !atStep) s->body->getAabb(lo, hi);
    btTransform xf(ToBt(Normalized(rotation)), ToBt(position));
    s->body->setWorldTransform(xf);
    s->poseChanged = true;
    // Teleport: a kinematic body would otherwise get a velocity out of the jump.
    s->body->setInterpolationWorldTransform(xf);
    if (s->queryOnly) {
        btVector3 looseLo, looseHi;
        Impl::BoundsOf(*s, looseLo, looseHi);
        w.loose.Move(s->loose, looseLo, looseHi);
    }
    if (s->inWorld && atStep) {
        if (s->inBullet) w.staleBounds.push_back(id);
    } else if (s->inWorld) {
        if (s->inBullet) w.RefreshLeaf(*s);
        // Where it was and where it is now, in one look.
        btVector3 nowLo, nowHi;
        s->body->getAabb(nowLo, nowHi);
        lo.setMin(nowLo);
        hi.setMax(nowHi);
        w.WakeWithin(lo, hi, *s);
    }
    return true;
}

std::optional<Pose> PhysicsWorld::GetPose(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    if (!s) return std::nullopt;
    const btTransform& xf = s->body->getWorldTransform();
    return Pose{FromBt(xf.getOrigin()), FromBt(xf.getRotation())};
}

bool PhysicsWorld::SetBodyKind(ColliderId id, BodyKind kind, float mass) {
    Impl& w = *impl_;
    ++w.changes;
    Impl::Slot* s = w.Find(id);
    if (!s) return false;
    if (kind == BodyKind::Dynamic && (!Finite(mass) || mass <= 0.0f)) {
        Debug::LogWarning("Physics: a dynamic collider needs a positive mass; using 1");
        mass = 1.0f;
    }
    // Bullet sorts bodies into static and moving lists when they enter the
    // world, and the pair filter's verdict depends on the kind: re-enter.
    bool wasInWorld = s->inWorld;
    w.RemoveFromWorld(*s);
    s->kind = kind;
    s->mass = kind == BodyKind::Dynamic ? mass : 0.0f;
    w.ApplyKind(*s);
    if (wasInWorld) w.AddToWorld(*s);
    return true;
}

bool PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Impl& w = *impl_;
    ++w.changes;
    Impl::Slot* s = w.Find(id);
    if (!s) return false;
    if (s->enabled == enabled) return true;
    s->enabled = enabled;
    if (enabled) {
        w.AddToWorld(*s);
    } else {
        w.RemoveFromWorld(*s);
        w.ForgetContactsOf(id);
    }
    return true;
}

bool PhysicsWorld::ApplyImpulse(ColliderId id, Vec3 impulse, Vec3 worldPoint) {
    Impl::Slot* s = impl_->Find(id);
    if (!s || !s->inBullet || s->kind != BodyKind::Dynamic || !Finite(impulse) || !Finite(worldPoint)) return false;
    s->body->activate(true);
    s->body->applyImpulse(ToBt(impulse), ToBt(worldPoint) - s->body->getCenterOfMassPosition());
    return true;
}

bool PhysicsWorld::ApplyForce(ColliderId id, Vec3 force, Vec3 worldPoint) {
    Impl::Slot* s = impl_->Find(id);
    if (!s || !s->inBullet || s->kind != BodyKind::Dynamic || !Finite(force) || !Finite(worldPoint)) return false;
    impl_->pendingForces.push_back({id, ToBt(force), ToBt(worldPoint) - s->body->getCenterOfMassPosition()});
    return true;
}

std::optional<Vec3> PhysicsWorld::GetLinearVelocity(ColliderId id) const {
    const Impl::Slot* s = impl_->Find(id);
    if (!s) return std::nullopt;
    return FromBt(s->body->getLinearVelocity());
}

bool PhysicsWorld::TakePoseChange(ColliderId id) {
    Impl::Slot* s = impl_->Find(id);
    if (!s) return false;
    return std::exchange(s->poseChanged, false);
}

bool PhysicsWorld::IgnoreCollision(ColliderId a, ColliderId b, bool ignore) {
    Impl& w = *impl_;
    Impl::Slot* sa = w.Find(a);
    Impl::Slot* sb = w.Find(b);
    if (!sa || !sb || a == b) return false;
    return w.SetPair(*sa, *sb, ignore);
}

bool PhysicsWorld::IsCollisionIgnored(ColliderId a, ColliderId b) const {
    const Impl::Slot* sa = impl_->Find(a);
    return sa && impl_->Find(b) && Impl::Ignores(*sa, b);
}

std::optional<RayHit> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, int skipGroup,
                                            QueryTriggers triggers) const {
    return CastOne(origin, direction, maxDistance, skipGroup, triggers, CastAmong::World);
}

std::optional<RayHit> PhysicsWorld::RayCastAmong(Vec3 origin, Vec3 direction, float maxDistance,
                                                 const ColliderId* among, int count) const {
    return CastOne(origin, direction, maxDistance, kNoGroup, QueryTriggers::Ignore, CastAmong::List, among,
                   std::max(count, 0));
}

std::optional<RayHit> PhysicsWorld::RayCastWithinBundle(Vec3 origin, Vec3 direction, float maxDistance) const {
    const Impl::RayCollector& first = impl_->bundleRays[0];
    return CastOne(origin, direction, maxDistance, first.skipGroup,
                   first.hitTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore, CastAmong::Bundle);
}

std::optional<RayHit> PhysicsWorld::CastOne(Vec3 origin, Vec3 direction, float maxDistance, int skipGroup,
                                            QueryTriggers triggers, CastAmong among, const ColliderId* list,
                                            int listCount) const {
    Impl& w = *impl_;
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return std::nullopt;
    float len = direction.Length();
    if (!(len > 1e-12f) || !Finite(len)) return std::nullopt;
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    btVector3 dir = ToBt(direction) / len;

    Impl::RayCollector& ray = w.ray;
    ray.origin = ToBt(origin);
    ray.dir = dir;
    ray.maxDistance = maxDistance;
    ray.skipGroup = skipGroup;
    ray.hitTriggers = triggers == QueryTriggers::Collide;
    ray.hit = false;

    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        signs[i] = inverse[i] < 0.0f;
    }
    // Broadphase boxes carry a margin, so a surface exactly at the range is
    // still inside the walk.
    btVector3 to = ray.origin + dir * maxDistance;
    btVector3 zero(0, 0, 0);
    btVector3 lo = ray.origin, hi = ray.origin;
    lo.setMin(to);
    hi.setMax(to);
    const btDbvtVolume span = btDbvtVolume::FromMM(lo, hi);
    // A loose box's bounds are its shape's as it stands now: one the ray misses, it cannot meet.
    const btVector3 pad(kSlabPad, kSlabPad, kSlabPad);
    const auto onRay = [&](const btVector3& boxLo, const btVector3& boxHi) {
        return BoxesMeet(boxLo, boxHi, lo - pad, hi + pad) &&
               RayMeetsBox(ray.origin, inverse, maxDistance, boxLo - pad, boxHi + pad);
    };
    if (among == CastAmong::List) {
        w.TryListed(list, listCount, onRay);
    } else if (among == CastAmong::Bundle) {
        // The tree walk would find no leaf the bundle's walk did not: the same tests, fewer leaves.
        for (const btDbvtNode* leaf : w.bundleLeaves) ray.Process(leaf);
        for (int index : w.bundleLoose) {
            const int at = w.slots[static_cast<std::size_t>(index)].loose;
            if (onRay(w.loose.Lo(at), w.loose.Hi(at))) ray.ProcessIndex(index);
        }
    } else if (Impl::Gather* g = w.GatheredFor(span, skipGroup, triggers)) {
        // Every leaf the ray could meet has a box that meets the box round the ray, and so has
        // every loose box it could meet, taken from the gather's list where it lies along x.
        for (const btDbvtNode* leaf : g->leaves)
            if (Intersect(leaf->volume, span)) ray.Process(leaf);
        g->LooseMeeting(lo - pad, hi + pad, [&](const Impl::GatheredBox& b) {
            if (onRay(b.lo, b.hi)) ray.ProcessIndex(b.index);
        });
    } else if (triggers == QueryTriggers::Ignore) {
        // The solids whose cells the ray's shadow crosses: every leaf the walk of Bullet's trees
        // would meet, and maybe a few more, which their shapes' own tests turn away.
        // The loose boxes first, each walk along the cells stopping a little past the nearest
        // hit so far (far more room than the rounding of a cell's entry).
        w.FileSolids();
        const auto cut = [&ray] {
            return ray.hit ? ray.bestT + 0.01f + ray.bestT * 1e-4f : std::numeric_limits<float>::infinity();
        };
        w.loose.OnRay(ray.origin, dir, inverse, maxDistance, [&ray](int index) { ray.ProcessIndex(index); }, cut);
        w.solids.OnRay(ray.origin, dir, inverse, maxDistance, [&ray](int index) { ray.ProcessIndex(index); }, cut);
    } else {
        for (const btDbvt& set : w.broadphase.m_sets)
            set.rayTestInternal(set.m_root, ray.origin, to, inverse, signs, maxDistance, zero, zero, w.stack, ray);
        w.loose.OnRay(ray.origin, dir, inverse, maxDistance, [&ray](int index) { ray.ProcessIndex(index); });
    }
    if (!ray.hit) return std::nullopt;
    const Impl::Slot& s = w.slots[static_cast<std::size_t>(ray.bestSlot)];
    return RayHit{w.IdOf(ray.bestSlot), s.userValue, FromBt(ray.origin + dir * ray.bestT),
                  FromBt(ray.bestNormal.normalized()), ray.bestT};
}

void PhysicsWorld::RayCastBundle(const Vec3* origins, int count, Vec3 direction, float maxDistance,
                                 std::optional<RayHit>* out, int skipGroup, QueryTriggers triggers) const {
    Impl& w = *impl_;
    count = std::clamp(count, 0, kMaxBundle);
    for (int i = 0; i < count; ++i) out[i].reset();
    if (!Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return;
    float len = direction.Length();
    if (!(len > 1e-12f) || !Finite(len)) return;
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    const btVector3 dir = ToBt(direction) / len;
    int rays = 0;
    int of[kMaxBundle];  // which origin each collector serves: bad origins get no ray
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        if (!Finite(origins[i])) continue;
        Impl::RayCollector& r = w.bundleRays[rays];
        r.origin = ToBt(origins[i]);
        r.dir = dir;
        r.maxDistance = maxDistance;
        r.skipGroup = skipGroup;
        r.hitTriggers = triggers == QueryTriggers::Collide;
        r.hit = false;
        const btVector3 end = r.origin + dir * maxDistance;
        if (rays == 0) {
            lo = hi = r.origin;
        }
        lo.setMin(r.origin);
        lo.setMin(end);
        hi.setMax(r.origin);
        hi.setMax(end);
        of[rays++] = i;
    }
    w.bundleLeaves.clear();
    w.bundleLoose.clear();
    if (rays == 0) return;
    w.bundle.count = rays;
    // Every leaf a lone ray would reach lies in this box, so each ray's answer
    // is the one RayCast gives it. The box is a little wider than the rays, so
    // a ray along one of them from a little farther on (rounded apart from it)
    // meets no leaf outside it either.
    const btVector3 slack(kBundleSlack, kBundleSlack, kBundleSlack);
    const btDbvtVolume volume = btDbvtVolume::FromMM(lo - slack, hi + slack);
    if (Impl::Gather* g = w.GatheredFor(volume, skipGroup, triggers)) {
        // The walk would meet just those gathered leaves whose box meets the bundle's, the grid
        // just those gathered loose boxes.
        for (const btDbvtNode* leaf : g->leaves)
            if (Intersect(leaf->volume, volume)) w.bundle.Process(leaf);
        g->LooseMeeting(volume.Mins(), volume.Maxs(), [&w, &volume](const Impl::GatheredBox& b) {
            if (BoxesMeet(b.lo, b.hi, volume.Mins(), volume.Maxs())) w.bundle.ProcessLoose(b.index, b.lo, b.hi);
        });
    } else {
        for (const btDbvt& set : w.broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, w.stack, w.bundle);
        w.loose.Meeting(volume.Mins(), volume.Maxs(), [&w](int index) {
            const int at = w.slots[static_cast<std::size_t>(index)].loose;
            w.bundle.ProcessLoose(index, w.loose.Lo(at), w.loose.Hi(at));
        });
    }
    for (int k = 0; k < rays; ++k) {
        const Impl::RayCollector& r = w.bundleRays[k];
        if (!r.hit) continue;
        const Impl::Slot& s = w.slots[static_cast<std::size_t>(r.bestSlot)];
        out[of[k]] = RayHit{w.IdOf(r.bestSlot), s.userValue, FromBt(r.origin + dir * r.bestT),
                            FromBt(r.bestNormal.normalized()), r.bestT};
    }
}

int PhysicsWorld::CollidersAlong(Vec3 origin, Vec3 direction, float maxDistance, ColliderId* out, int most) const {
    Impl& w = *impl_;
    most = std::max(most, 0);
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return most + 1;
    const float len = direction.Length();
    if (!(len > 1e-12f) || !Finite(len)) return most + 1;
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    const btVector3 dir = ToBt(direction) / len;
    const btVector3 from = ToBt(origin);
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
    // Every ray along it from farther on runs inside the box round it, a rounding's width wider.
    const btVector3 to = from + dir * maxDistance;
    const btVector3 pad(kSlabPad, kSlabPad, kSlabPad);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo -= pad;
    hi += pad;
    const btDbvtVolume span = btDbvtVolume::FromMM(lo, hi);
    Impl::Gather* g = w.GatheredFor(span, kNoGroup, QueryTriggers::Ignore);
    if (!g) return most + 1;
    int count = 0;
    const auto take = [&](int index) {
        if (count < most) out[count] = w.IdOf(index);
        ++count;
    };
    for (const btDbvtNode* leaf : g->leaves) {
        if (!Intersect(leaf->volume, span)) continue;
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        take(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        if (count > most) return count;
    }
    g->LooseMeeting(lo, hi, [&](const Impl::GatheredBox& b) {
        if (count <= most && BoxesMeet(b.lo, b.hi, lo, hi) &&
            RayMeetsBox(from, inverse, maxDistance, b.lo - pad, b.hi + pad))
            take(b.index);
    });
    return count;
}

void PhysicsWorld::GatherForQueries(Vec3 lo, Vec3 hi, int slot) {
    Impl& w = *impl_;
    if (!Finite(lo) || !Finite(hi) || slot < 0 || slot >= kGatherSlots) return;
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    Impl::Gather& g = w.gathers[slot];
    if (g.valid && g.at == w.changes && g.box.Contain(box)) return;  // already holds it
    g.leaves.clear();
    g.loose.clear();
    g.sorted = false;
    g.box = box;
    g.at = w.changes;
    g.valid = true;
    // Inside another slot's gather (a walker inside the pack's, round the player), the tree's
    // walk and the grid would give just those of its leaves and loose boxes that meet the box
    // (in another order, which no answer depends on).
    Impl::Gather* within = nullptr;  // the one with the fewest loose boxes, if several hold it
    for (Impl::Gather& wider : w.gathers)
        if (&wider != &g && wider.valid && wider.at == w.changes && wider.box.Contain(box) &&
            (!within || wider.loose.size() < within->loose.size()))
            within = &wider;
    if (within) {
        Impl::Gather& wider = *within;
        if (!wider.sorted) wider.SortByX();
        for (const btDbvtNode* leaf : wider.wideLeaves)
            if (Intersect(leaf->volume, box)) g.leaves.push_back(leaf);
        // A box that meets this one starts no farther left than the widest's width (and a
        // rounding's room) before this one's left side.
        auto leaf = std::lower_bound(wider.leavesByX.begin(), wider.leavesByX.end(),
                                     box.Mins().x() - kSortedLeafWidth - kSlabPad,
                                     [](const btDbvtNode* n, float x) { return n->volume.Mins().x() < x; });
        for (; leaf != wider.leavesByX.end() && (*leaf)->volume.Mins().x() <= box.Maxs().x(); ++leaf)
            if (Intersect((*leaf)->volume, box)) g.leaves.push_back(*leaf);
        auto it = std::lower_bound(wider.byX.begin(), wider.byX.end(), box.Mins().x() - wider.widestX - kSlabPad,
                                   [](const Impl::GatheredBox& b, float x) { return b.lo.x() < x; });
        for (; it != wider.byX.end() && it->lo.x() <= box.Maxs().x(); ++it)
            if (BoxesMeet(it->lo, it->hi, box.Mins(), box.Maxs())) g.loose.push_back(*it);
        return;
    }
    // Just the leaves the walk of Bullet's trees would give (their boxes meet the gather's), in another order.
    w.FileSolids();
    w.solids.Meeting(g.box.Mins(), g.box.Maxs(), [&w, &g](int index) {
        const btDbvtNode* leaf = Impl::LeafOf(w.slots[static_cast<std::size_t>(index)]);
        if (Intersect(leaf->volume, g.box)) g.leaves.push_back(leaf);
    });
    w.loose.Meeting(g.box.Mins(), g.box.Maxs(), [&w, &g](int index) {
        const int at = w.slots[static_cast<std::size_t>(index)].loose;
        g.loose.push_back({w.loose.Lo(at), w.loose.Hi(at), index});
    });
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(Vec3 center, float radius, QueryTriggers triggers) const {
    std::vector<ColliderId> out;
    OverlapSphere(center, radius, out, triggers);
    return out;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<ColliderId>& out,
                                 QueryTriggers triggers) const {
    Impl& w = *impl_;
    out.clear();
    if (!Finite(center) || !Finite(radius) || radius < 0.0f) return;
    Impl::OverlapCollector& overlap = w.overlap;
    overlap.center = ToBt(center);
    overlap.radius = radius;
    overlap.hitTriggers = triggers == QueryTriggers::Collide;
    overlap.out = &out;
    btDbvtVolume volume = btDbvtVolume::FromCR(overlap.center, radius);
    for (const btDbvt& set : w.broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, w.stack, overlap);
    w.loose.Meeting(volume.Mins(), volume.Maxs(), [&overlap](int index) { overlap.ProcessIndex(index); });
    overlap.out = nullptr;
    std::sort(out.begin(), out.end());
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    ++w.changes;
    w.begins.clear();
    if (!Finite(dt) || dt <= 0.0f) {
        w.RefreshStaleBounds();
        return;
    }
    const double fixed = w.settings.fixedStep;
    // Frame steps summed in float miss the fixed step by a rounding error;
    // without this tolerance a 1/60 s frame could now and then run no substep.
    const double tolerance = fixed * 1e-4;
    w.accumulator += dt;
    if (w.accumulator + tolerance >= fixed)
        w.SettleLoose(std::min(w.accumulator, fixed * w.settings.maxSubSteps));
    int substeps = 0;
    while (substeps < w.settings.maxSubSteps && w.accumulator + tolerance >= fixed) {
        for (const Impl::PendingForce& f : w.pendingForces) {
            Impl::Slot* s = w.Find(f.id);
            if (!s || !s->inBullet || s->kind != BodyKind::Dynamic) continue;
            s->body->activate(true);
            s->body->applyForce(f.force, f.lever);
        }
        // One substep per call keeps the length exact; Bullet clears forces after each.
        w.world.stepSimulation(w.settings.fixedStep, 0);
        w.accumulator -= fixed;
        w.TrackContacts();
        w.SleepRested();
        ++substeps;
    }
    // A long stall is dropped rather than caught up in a burst of substeps.
    if (w.accumulator + tolerance >= fixed) w.accumulator = 0.0;
    if (substeps > 0) w.pendingForces.clear();
    if (substeps == 0) w.RefreshStaleBounds();
    w.staleBounds.clear();
    std::sort(w.begins.begin(), w.begins.end());
    w.begins.erase(std::unique(w.begins.begin(), w.begins.end()), w.begins.end());
    w.FileSolids();  // while the leaves the substeps refreshed are few
}

const std::vector<ContactPair>& PhysicsWorld::BeginContacts() const { return impl_->begins; }

}  // namespace engine
