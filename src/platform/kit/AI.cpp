#include "platform/kit/AI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/OneShotSound.h"

namespace kit {

using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::vector<engine::Ref<AI>>& Members() {
    static std::vector<engine::Ref<AI>> members;
    return members;
}

// The pack as the frame's first placement found it, in the order they joined: plain values, so
// every zombie's placement reads its neighbours without resolving a reference per pair.
struct PackFrame {
    int frame = -1;
    std::vector<AI::Hunter> hunters;
};

PackFrame& Snapshot() {
    static PackFrame snapshot;
    return snapshot;
}

float Bearing(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, to.z - from.z); }

// a − b folded into (−π, π], for two bearings each within (−π, π].
float AngleBetween(float a, float b) {
    float d = a - b;
    if (d > kPi) d -= 2 * kPi;
    if (d <= -kPi) d += 2 * kPi;
    return d;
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

FPSPlayer* AI::PlayerController() const { return playerObj_.Get(); }
void AI::SetTarget(FPSPlayer* player) { playerObj_ = player; }

void AI::Start() {
    if (!playerObj_) playerObj_ = engine::Engine::FindObjectOfType<FPSPlayer>();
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
    for (const engine::Ref<AI>& r : Members())
        if (const AI* m = r.Get()) snap.hunters.push_back({m, m->playerObj_.Get(), m->bearing_, m->radius});
    return snap.hunters;
}

float AI::PlaceOnRing(const FPSPlayer& player, float bearing) const {
    const auto sharesRing = [&player](const Hunter& other) { return other.prey == &player; };
    const std::vector<Hunter>& pack = Hunters();
    int hunters = 0;
    for (const Hunter& other : pack) hunters += sharesRing(other) || other.mind == this;
    const float ring = std::max(StandDistance(), radius);
    const float share = 2 * kPi / static_cast<float>(std::max(hunters, 1));
    float shift = 0;
    bool earlier = true;  // the other joined before this one: breaks a tie of two on one bearing
    for (const Hunter& other : pack) {
        if (other.mind == this) {
            earlier = false;
            continue;
        }
        if (!sharesRing(other)) continue;
        // The angle two bodies side by side take on this ring, or an even share of it, whichever is wider.
        const float apart = std::max((radius + other.radius + kPackGap) / ring, share);
        const float d = AngleBetween(bearing, other.bearing);
        if (std::abs(d) >= apart) continue;
        const float away = d > 0 ? 1.0f : d < 0 ? -1.0f : (earlier ? -1.0f : 1.0f);
        shift += away * (apart - std::abs(d)) * 0.5f;
    }
    return bearing + std::clamp(shift, -kPi / 2, kPi / 2);
}

void AI::Walk(Vec3 dir, float step) {
    // Pressed in a crowd where no way on was found a moment ago: stand a little before trying again.
    const float now = engine::Time::time();
    if (now < detourRestUntil_) return;
    engine::GameObject* self = gameObject();
    const Vec3 start = self->GetPosition();
    CharacterMotor::Move(self, dir * step, radius, {probeHeight});
    Vec3 made = self->GetPosition() - start;
    if (made.x * dir.x + made.z * dir.z >= step * 0.5f) return;
    // Held up by a crate, a wall or another zombie (a slide along a face square to the way
    // gets nowhere, or back): feel round it instead, keeping to the side that last gave way so
    // the walk follows the face to its end rather than dithering.
    if (made.x != 0 || made.z != 0) self->SetPosition(start);
    for (float side : {detourSide_, -detourSide_}) {
        for (float turn : {kPi / 4, kPi / 2, 3 * kPi / 4}) {
            if (CharacterMotor::Move(self, Turned(dir, side * turn) * step, radius, {probeHeight}) >= step * 0.5f) {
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
    FPSPlayer* player = playerObj_.Get();
    if (!player || player->dead() || !player->gameObject()->activeInHierarchy()) return;
    engine::GameObject* self = gameObject();
    const Vec3 centre = player->gameObject()->GetPosition();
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
    if (!attackSound.empty()) OneShotSound::Play(attackSound, self->GetPosition());
    player->ApplyDamage(attackDamage);
}

}  // namespace kit
