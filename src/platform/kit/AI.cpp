#include "platform/kit/AI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kit/Locomotion.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PointSound.h"

namespace kit {

using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::vector<engine::Ref<AI>>& Members() {
    static std::vector<engine::Ref<AI>> members;
    return members;
}

// The pack as the frame's first placement found it, in the order they joined: plain values, so
// every zombie's placement reads its neighbours without resolving a reference per pair. Beside
// them, the bearings and radii side by side and whether each hunts the player `ringOf`, so a
// placement's pass over the pack is a straight run of arithmetic.
struct PackFrame {
    int frame = -1;
    std::vector<AI::Hunter> hunters;
    std::vector<float> bearings, radii;
    const PlayerController* ringOf = nullptr;  // whose ring `onRing` marks; marked again for another player
    std::vector<float> onRing;          // 1 for a hunter of ringOf, else 0
    int ringCount = 0;
    std::vector<float> push;  // a placement's push from each of the pack, reused
};

PackFrame& Snapshot() {
    static PackFrame snapshot;
    return snapshot;
}

float Bearing(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, to.z - from.z); }

// Four floats side by side and a mask of four lanes (all bits set where a comparison holds).
using Lanes = float __attribute__((vector_size(16)));
using Mask = std::int32_t __attribute__((vector_size(16)));

Lanes Splat(float v) { return Lanes{v, v, v, v}; }
Lanes Load(const float* from) {
    Lanes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}
void Store(float* to, Lanes v) { std::memcpy(to, &v, sizeof v); }
Lanes Select(Mask where, Lanes yes, Lanes no) {
    return reinterpret_cast<Lanes>((reinterpret_cast<Mask>(yes) & where) | (reinterpret_cast<Mask>(no) & ~where));
}

// `dir` turned by `radians` around the vertical, the way bearings grow.
Vec3 Turned(Vec3 dir, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {dir.x * c + dir.z * s, 0, dir.z * c - dir.x * s};
}

}  // namespace

const std::vector<engine::Ref<AI>>& AI::Pack() { return Members(); }
void AI::ResetForNewProcess() {
    Members().clear();
    Snapshot() = {};
}

PlayerController* AI::Player() const { return playerObj_.Get(); }
void AI::SetTarget(PlayerController* player) { playerObj_ = player; }

void AI::Start() {
    if (!playerObj_) playerObj_ = engine::Engine::FindFirst<PlayerController>();
}

void AI::OnEnable() { Members().push_back(this); }

void AI::OnDisable() {
    // Dead references go too: a destroyed zombie's OnDisable has already run.
    auto& m = Members();
    m.erase(std::remove_if(m.begin(), m.end(), [this](const engine::Ref<AI>& r) { return !r || r.Get() == this; }),
            m.end());
}

const std::vector<AI::Hunter>& AI::Hunters() {
    PackFrame& snap = Snapshot();
    if (snap.frame == engine::Time::frameCount()) return snap.hunters;
    snap.frame = engine::Time::frameCount();
    snap.hunters.clear();
    snap.bearings.clear();
    snap.radii.clear();
    snap.ringOf = nullptr;
    for (const engine::Ref<AI>& r : Members())
        if (AI* m = r.Get()) {
            m->packFrame_ = snap.frame;
            m->packIndex_ = static_cast<int>(snap.hunters.size());
            snap.hunters.push_back({m, m->playerObj_.Get(), m->bearing_, m->radius});
            snap.bearings.push_back(m->bearing_);
            snap.radii.push_back(m->radius);
        }
    // Room for whole groups of four: the extra lanes hunt nobody and push nothing.
    const size_t lanes = (snap.hunters.size() + 3) / 4 * 4;
    snap.bearings.resize(lanes, 0.0f);
    snap.radii.resize(lanes, 0.0f);
    snap.push.resize(lanes);
    return snap.hunters;
}

float AI::PlaceOnRing(const PlayerController& player, float bearing) const {
    const std::vector<Hunter>& pack = Hunters();
    PackFrame& snap = Snapshot();
    const int n = static_cast<int>(pack.size());
    if (snap.ringOf != &player) {
        snap.ringOf = &player;
        snap.onRing.assign(snap.push.size(), 0.0f);
        snap.ringCount = 0;
        for (int i = 0; i < n; ++i) {
            const bool on = pack[static_cast<size_t>(i)].prey == &player;
            snap.onRing[static_cast<size_t>(i)] = on ? 1.0f : 0.0f;
            snap.ringCount += on;
        }
    }
    // This zombie's own seat in the snapshot, if it was in the pack when the frame began.
    int self = packFrame_ == snap.frame ? packIndex_ : -1;
    if (self >= n || (self >= 0 && pack[static_cast<size_t>(self)].mind != this)) self = -1;
    const bool selfElsewhere = self >= 0 && snap.onRing[static_cast<size_t>(self)] == 0.0f;
    const int hunters = snap.ringCount + (selfElsewhere ? 1 : 0);
    const float ring = std::max(StandDistance(), radius);
    const float share = 2 * kPi / static_cast<float>(std::max(hunters, 1));

    // Each of the pack's push first, side by side (nothing from itself, from another player's
    // hunters or from one far enough round the ring), then added up in the order they joined.
    const float* bearings = snap.bearings.data();
    const float* radii = snap.radii.data();
    const float* onRing = snap.onRing.data();
    float* push = snap.push.data();
    const int earlierBefore = self < 0 ? n : self;  // the other joined before this one: breaks a tie of two on one bearing
    // Four of the pack at a time, each lane the plain arithmetic and comparisons a lone pair
    // would take, the four answers kept apart until they are added up in order below.
    const Lanes pi = Splat(kPi), turn = Splat(2 * kPi), zero = Splat(0), one = Splat(1), minusOne = Splat(-1);
    for (int i = 0; i < n; i += 4) {
        const Lanes radii4 = Load(radii + i), bearings4 = Load(bearings + i), onRing4 = Load(onRing + i);
        const Mask at = Mask{i, i + 1, i + 2, i + 3};
        // The angle two bodies side by side take on this ring, or an even share of it, whichever is wider.
        const Lanes wide = (radius + radii4 + kPackGap) / ring;
        const Lanes apart = Select(wide < Splat(share), Splat(share), wide);  // std::max(wide, share)
        Lanes d = bearing - bearings4;  // folded into (−π, π]
        d = Select(d > pi, d - turn, d);
        d = Select(d <= -pi, d + turn, d);
        const Lanes size = Select(d < zero, -d, d);
        const Lanes tie = Select(at < earlierBefore, minusOne, one);
        const Lanes away = Select(d > zero, one, Select(d < zero, minusOne, tie));
        const Lanes amount = away * (apart - size) * 0.5f;
        const Mask pushes = (onRing4 != zero) & (at != self) & ~(size >= apart);
        Store(push + i, Select(pushes, amount, zero));
    }
    // A push is never zero, so the sum never reaches −0 and adding a zero leaves it as it was.
    float shift = 0;
    for (int i = 0; i < n; ++i) shift += push[i];  // in the order they joined
    return bearing + std::clamp(shift, -kPi / 2, kPi / 2);
}

void AI::Walk(Vec3 dir, float step) {
    // Pressed in a crowd where no way on was found a moment ago: stand a little before trying again.
    const float now = engine::Time::time();
    if (now < detourRestUntil_) return;
    engine::SceneObject* self = sceneObject();
    const Vec3 start = self->GetPosition();
    Locomotion::Move(self, dir * step, radius, {probeHeight});
    Vec3 made = self->GetPosition() - start;
    if (made.x * dir.x + made.z * dir.z >= step * 0.5f) return;
    // Held up by a crate, a wall or another zombie (a slide along a face square to the way
    // gets nowhere, or back): feel round it instead, keeping to the side that last gave way so
    // the walk follows the face to its end rather than dithering.
    if (made.x != 0 || made.z != 0) self->SetPosition(start);
    for (float side : {detourSide_, -detourSide_}) {
        for (float turn : {kPi / 4, kPi / 2, 3 * kPi / 4}) {
            if (Locomotion::Move(self, Turned(dir, side * turn) * step, radius, {probeHeight}) >= step * 0.5f) {
                detourSide_ = side;
                return;
            }
        }
    }
    detourRestUntil_ = now + kDetourRest;
    // Nothing gave way: stand where it was rather than where the last try left it.
    if (self->GetPosition() != start) self->SetPosition(start);
}

void AI::Update() {
    PlayerController* player = playerObj_.Get();
    if (!player || player->dead() || !player->sceneObject()->activeInTree()) return;
    engine::SceneObject* self = sceneObject();
    const Vec3 centre = player->sceneObject()->GetPosition();
    Vec3 to = centre - self->GetPosition();
    to.y = 0;
    const float distance = to.Length();
    if (distance > 1e-4f) self->SetRotation(engine::Quat::LookRotation(to));

    // Walk to this zombie's place on the ring; the place moves round as the pack spreads. From
    // afar it heads for a point half-way in, so the walk curls round to its place instead of
    // cutting across the player.
    bearing_ = Bearing(centre, self->GetPosition());
    const float place = PlaceOnRing(*player, bearing_);
    const Vec3 spot = centre + Vec3{std::sin(place), 0, std::cos(place)} * std::max(StandDistance(), distance * 0.5f);
    Vec3 way = spot - self->GetPosition();
    way.y = 0;
    const float left = way.Length();
    const float step = std::min(walkSpeed * engine::Time::deltaTime(), left);
    if (left > kArrived) Walk(way / left, step);

    const float now = engine::Time::time();
    if (distance > attackRange) {
        // The first bite comes a moment after the zombie arrives, not the instant it does.
        nextBiteAt_ = std::max(nextBiteAt_, now + attackPause * 0.5f);
        return;
    }
    if (now < nextBiteAt_) return;
    nextBiteAt_ = now + attackPause;
    ++bites_;
    if (!attackSound.empty()) PointSound::Play(attackSound, self->GetPosition());
    player->ApplyDamage(attackDamage);
}

}  // namespace kit
