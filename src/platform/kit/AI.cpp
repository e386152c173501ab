#include "platform/kit/AI.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/kit/Locomotion.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PointSound.h"

namespace kit {

using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Radians a placement's window round the ring is widened by: more than any rounding of a folded bearing.
constexpr float kWindowSlack = 1e-3f;
// Metres round the player its pack's looks out from it are gathered over: more than any reach.
constexpr float kAroundPlayer = 5.0f;
// Where that gather is kept: each walker's own gather takes slot 0, so this one lasts the frame.
constexpr int kPackGatherSlot = 1;
// Metres round the player a gather for the whole crowd's walkers reaches, in a slot of its own:
// a walker's gather inside it takes its few colliders from it, not from the whole world.
constexpr float kAroundCrowd = 32.0f;
constexpr int kCrowdGatherSlot = 2;
// A walker's own gather lies inside the crowd's while it stands this much nearer the player than
// the crowd's gather reaches: more than any step, two radii and the skin.
constexpr float kWalkerGatherRoom = 2.0f;
// Hunters from which the crowd's gather pays for itself (a small pack's walkers gather alone).
constexpr std::size_t kCrowdGatherFrom = 24;

// A bearing as the ring's order sorts it: a broken one (not a number) last, so the order stays an order.
float SortKey(float bearing) { return std::isnan(bearing) ? std::numeric_limits<float>::infinity() : bearing; }

std::vector<engine::Ref<AI>>& Members() {
    static std::vector<engine::Ref<AI>> members;
    return members;
}

// The pack as the frame's first placement found it, in the order they joined: plain values, so
// every zombie's placement reads its neighbours without resolving a reference per pair. Beside
// them, the bearings and radii side by side and whether each hunts the player `ringOf`.
struct PackFrame {
    int frame = -1;
    std::vector<AI::Hunter> hunters;
    std::vector<float> bearings, radii;
    const PlayerController* ringOf = nullptr;  // whose ring `onRing` marks; marked again for another player
    std::vector<float> onRing;          // 1 for a hunter of ringOf, else 0
    int ringCount = 0;
    // ringOf's hunters by bearing (their seats in the snapshot, and the bearings beside them), the
    // widest of their radii: a placement looks only at those near enough round the ring to push.
    std::vector<int> ringOrder;
    std::vector<float> ringBearings;
    float ringWidest = 0.0f;
    // Beside the ring's order: each one's bearing as it is (a broken one too) and radius, and
    // for a placement, how far inside the angle two bodies take each stands (below 0: outside
    // it, no push) and which way it pushes (0 on the very bearing).
    std::vector<float> ringRaw, ringRadii, ringInside, ringAway;
    std::vector<int> ringPlace;  // each seat's place in the ring's order, −1 off it
    // The ring's radii told apart (a few kinds of zombie), each place's kind, and for each
    // kind the count and the sum of the bearings of those of it before each place in the
    // ring's order (row by row): a window's pushes added up roughly without visiting each.
    // Not kept (ringKinds empty) for more kinds, or for a bearing of a half turn exactly.
    std::vector<float> ringKinds;
    std::vector<std::uint8_t> ringKind;
    std::vector<std::uint32_t> kindCounts;
    std::vector<double> kindSums;
    // A placement's push from each seat, zero but where one pushes, and a bit for each seat
    // that pushes: added up over those bits, in the order they joined, then cleared again.
    std::vector<float> push;
    std::vector<std::uint64_t> pushing;
};

PackFrame& Snapshot() {
    static PackFrame snapshot;
    return snapshot;
}

// Where the pack's zombies came in (their feet when they first stood in the scene), since the
// pack was last empty: the spots a zombie that cannot get on is taken back to.
std::vector<Vec3>& Entries() {
    static std::vector<Vec3> entries;
    return entries;
}

float Flat(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The first solid in the way that is not a character (the pack and the player move; a place
// is judged by what stays), up to `length` along unit `dir`; `length` when there is none.
float StaticReach(Vec3 from, Vec3 dir, float length, const engine::SceneObject* ignore) {
    // Each look below meets another collider than the ones before it (it starts past them;
    // only one started exactly where two faces meet could meet the first again), so with
    // fewer colliders along the way than looks, every one a character's, none is solid and
    // the looks never run out.
    constexpr int kLooks = 4;
    // With every collider the looks could meet known (a few), each look tries only those.
    constexpr int kKnownAlong = 8;
    engine::Collider* along[kKnownAlong];
    const int count = engine::Physics::CollidersAlong(from, dir, length, along, kKnownAlong);
    if (count < kLooks &&
        std::all_of(along, along + count, [](const engine::Collider* c) { return c->attachedBody() != nullptr; }))
        return length;
    const bool known = count <= kKnownAlong;
    float travelled = 0;
    for (int pass = 0; pass < kLooks && travelled < length; ++pass) {
        const auto hit = known ? engine::Physics::RaycastAmong(from, dir, length - travelled, ignore, along, count)
                               : engine::Physics::Raycast(from, dir, length - travelled, ignore);
        if (!hit) return length;
        if (!hit->collider->attachedBody()) return travelled + hit->distance;
        // A character's body: look on from there, passing through the whole character.
        ignore = hit->sceneObject;
        while (ignore->parent()) ignore = ignore->parent();
        from = hit->point;
        travelled += hit->distance;
    }
    return std::min(travelled, length);
}

// One placement's side of its lone pair arithmetic with each of the pack.
struct Placing {
    float bearing, radius, ring, share;
};

// A placement's ring round the player and its angles: how far out it stands, the even share of
// the ring each of `hunters` takes, and the widest angle apart within which one pushes (two bodies
// side by side, the widest of the ring's radii, a little wider so no rounding leaves one out).
struct RingAngles {
    float ring, share, widest;
};
RingAngles AnglesRound(float stand, float radius, int hunters, float ringWidest) {
    const float ring = std::max(stand, radius);
    const float share = 2 * kPi / static_cast<float>(std::max(hunters, 1));
    return {ring, share, std::max(share, (radius + ringWidest + AI::kPackGap) / ring) + kWindowSlack};
}

// A zombie's seat in the frame's pack snapshot if it was in the pack when the frame began, else −1.
int SeatIn(const PackFrame& snap, int frame, int index, const AI* mind) {
    const int n = static_cast<int>(snap.hunters.size());
    const int self = frame == snap.frame ? index : -1;
    return self >= n || (self >= 0 && snap.hunters[static_cast<size_t>(self)].mind != mind) ? -1 : self;
}

// The lone pair arithmetic with one at bearing `raw`, of radius `other`: how far inside the angle
// two bodies side by side take (or the even share) it stands, below 0 when outside it, and which
// way it pushes (1 or −1, 0 on the very bearing).
inline void PairInside(const Placing& p, float raw, float other, float& inside, float& away) {
    const float wide = (p.radius + other + AI::kPackGap) / p.ring;
    const float apart = wide < p.share ? p.share : wide;
    float d = p.bearing - raw;  // folded into (−π, π]
    if (d > kPi) d = d - 2 * kPi;
    if (d <= -kPi) d = d + 2 * kPi;
    const float apartBy = d < 0 ? -d : d;
    inside = apartBy >= apart ? -1.0f : apart - apartBy;
    away = d > 0 ? 1.0f : d < 0 ? -1.0f : 0.0f;
}

constexpr std::size_t kMostKinds = 4;
// Neighbours round the ring in a placement's window from which the running sums are tried first:
// fewer cost less to work out one by one than the sums' searches.
constexpr std::size_t kSureFrom = 64;

void TellKindsApart(PackFrame& snap) {
    const std::size_t m = snap.ringOrder.size();
    snap.ringKinds.clear();
    if (m < kSureFrom) return;  // no window holds enough for the sums to be asked
    snap.ringKind.assign(m, 0);
    for (std::size_t k = 0; k < m; ++k) {
        const float raw = snap.ringRaw[k];
        if (raw == kPi || raw == -kPi) {  // its fold would come out on the very bearing of the other side
            snap.ringKinds.clear();
            return;
        }
        const auto kind = std::find(snap.ringKinds.begin(), snap.ringKinds.end(), snap.ringRadii[k]);
        if (kind == snap.ringKinds.end()) {
            if (snap.ringKinds.size() == kMostKinds || !std::isfinite(snap.ringRadii[k])) {
                snap.ringKinds.clear();
                return;
            }
            snap.ringKinds.push_back(snap.ringRadii[k]);
        }
        snap.ringKind[k] = static_cast<std::uint8_t>(std::find(snap.ringKinds.begin(), snap.ringKinds.end(),
                                                               snap.ringRadii[k]) - snap.ringKinds.begin());
    }
    const std::size_t kinds = snap.ringKinds.size();
    snap.kindCounts.assign(kinds * (m + 1), 0);
    snap.kindSums.assign(kinds * (m + 1), 0.0);
    for (std::size_t c = 0; c < kinds; ++c) {
        std::uint32_t* counts = snap.kindCounts.data() + c * (m + 1);
        double* sums = snap.kindSums.data() + c * (m + 1);
        for (std::size_t k = 0; k < m; ++k) {
            const bool of = snap.ringKind[k] == c && std::isfinite(snap.ringRaw[k]);
            counts[k + 1] = counts[k] + (of ? 1 : 0);
            sums[k + 1] = sums[k] + (of ? static_cast<double>(snap.ringRaw[k]) : 0.0);
        }
    }
}

// Whether a placement's pushes are sure to add up past a quarter turn (1), or past minus a
// quarter turn (−1), in any order and whatever the rounding, or neither (0): their sum worked
// out from the ring's running counts and sums of bearings kind by kind, with a bound on how far
// the pushes as the pair arithmetic rounds them, and their sum in the order they joined, can
// lie from it. A push comes from one of a kind on the ring standing less than that kind's
// angle apart A from the bearing b, d = b − bearing (folded round) away: (A − |d|) / 2 its way.
int SureQuarter(const PackFrame& snap, const Placing& p, std::size_t selfPlace, float widest) {
    if (snap.ringKinds.empty() || !std::isfinite(p.bearing) || p.bearing == kPi || p.bearing == -kPi) return 0;
    // Rounding room round each kind's angle: one standing this near it is counted, its push
    // taken as (A − |d|) / 2 even a little below zero.
    constexpr double kEdge = 1e-5;
    if (static_cast<double>(widest) + kEdge >= static_cast<double>(kPi) - 0.01) return 0;
    const std::vector<float>& sorted = snap.ringBearings;
    const std::size_t m = sorted.size();
    const double b = p.bearing, turnRound = static_cast<double>(2 * kPi);
    const auto place = [&](auto bound, float at) { return static_cast<std::size_t>(bound(at) - sorted.begin()); };
    const auto below = [&](float at) { return std::lower_bound(sorted.begin(), sorted.end(), at); };
    const auto upTo = [&](float at) { return std::upper_bound(sorted.begin(), sorted.end(), at); };
    const std::size_t tieFrom = place(below, p.bearing), tieTo = place(upTo, p.bearing);
    double sum = 0, size = 0, unknown = 0, counted = 0;
    for (std::size_t c = 0; c < snap.ringKinds.size(); ++c) {
        const std::uint32_t* counts = snap.kindCounts.data() + c * (m + 1);
        const double* sums = snap.kindSums.data() + c * (m + 1);
        const float wide = (p.radius + snap.ringKinds[c] + AI::kPackGap) / p.ring;
        const double apart = wide < p.share ? p.share : wide;
        // Those of this kind in places [from, to), each d = b − bearing + offset; `way` 1 on the
        // side whose d is above 0.
        const auto add = [&](std::size_t from, std::size_t to, double offset, double way) {
            if (from >= to) return;
            double count = counts[to] - counts[from], bearings = sums[to] - sums[from];
            if (selfPlace >= from && selfPlace < to && snap.ringKind[selfPlace] == c) {
                count -= 1;
                bearings -= static_cast<double>(snap.ringRaw[selfPlace]);
            }
            const double apartBy = way * (count * (b + offset) - bearings);  // the sum of |d|
            const double pushes = 0.5 * (apart * count - apartBy);
            sum += way * pushes;
            size += pushes;
            counted += count;
        };
        const double reach = apart + kEdge;
        const float lowest = static_cast<float>(b - reach), highest = static_cast<float>(b + reach);
        // d above 0: bearings below b, and past −π those round from the top end.
        add(place(below, std::max(lowest, -kPi)), tieFrom, 0.0, 1.0);
        if (b - reach < -static_cast<double>(kPi))
            add(place(below, static_cast<float>(b - reach + turnRound)), place(upTo, kPi), turnRound, 1.0);
        // d below 0: bearings above b, and past π those round from the bottom end.
        add(tieTo, place(upTo, std::min(highest, kPi)), 0.0, -1.0);
        if (b + reach > static_cast<double>(kPi))
            add(0, place(upTo, static_cast<float>(b + reach - turnRound)), -turnRound, -1.0);
        // On the very bearing: the order they joined decides the way.
        double ties = counts[tieTo] - counts[tieFrom];
        if (selfPlace >= tieFrom && selfPlace < tieTo && snap.ringKind[selfPlace] == c) ties -= 1;
        unknown += ties * 0.5 * apart;
        counted += ties;
    }
    // Each push as rounded lies within a few roundings of (A − |d|) / 2 (the fold and the
    // difference round twice, on values under 3π), or below the edge's room for one counted
    // just outside its angle; their sum in the order they joined within a rounding per push of
    // the sum of their sizes; the running sums in double within far less.
    constexpr double kRounding = 0x1p-24;
    const double each = 0.5 * kEdge + 16 * kRounding * (3 * static_cast<double>(kPi) + 1);
    const double bound = counted * each + unknown +
                         (counted + 1) * kRounding * 1.01 * (size + unknown + counted * each) + 1e-9;
    const double quarter = static_cast<double>(kPi / 2);
    if (sum - bound > quarter) return 1;
    if (sum + bound < -quarter) return -1;
    return 0;
}

// A rough sum of pushes (in no set order) and what bounds its distance from the true one:
// the sum of their sizes, how many were looked at, and the sizes of those whose way is not
// known yet (on the very bearing: the seats decide), left out of the sum.
struct PushTally {
    float sum = 0, size = 0, unknown = 0;
    size_t terms = 0;
};

// For each k in [from, to), of one at bearing raw[k] and of radii[k]: how far inside the angle
// two bodies side by side take on the ring (or an even share of it, whichever is wider) it
// stands from `p`'s bearing, below 0 when outside it (no push; a broken bearing pushes, as
// it always did) or when it is the placement's own place `self`, and which way it pushes, 1
// or −1, 0 on the very bearing. Its pushes go into `tally` too (a broken one makes the
// rough sum one as well).
void PairArithmetic(const Placing& p, const float* raw, const float* radii, size_t from, size_t to, size_t self,
                    float* inside, float* aways, PushTally& tally) {
    tally.terms += to - from;
    size_t k = from;
#if defined(__SSE2__)
    // Four at a time, the same operations in the same order on each (so the same answers):
    // every side of each choice is worked out and the choice is a pick by mask.
    const __m128 bearing = _mm_set1_ps(p.bearing), radius = _mm_set1_ps(p.radius), ring = _mm_set1_ps(p.ring);
    const __m128 share = _mm_set1_ps(p.share), gapPack = _mm_set1_ps(AI::kPackGap);
    const __m128 pi = _mm_set1_ps(kPi), minusPi = _mm_set1_ps(-kPi), turnRound = _mm_set1_ps(2 * kPi);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), minusOne = _mm_set1_ps(-1.0f);
    const __m128 sign = _mm_set1_ps(-0.0f), half = _mm_set1_ps(0.5f);
    const auto pick = [](__m128 mask, __m128 yes, __m128 no) {
        return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    };
    // Lane numbers, against the placement's own (none: a lane never reached).
    const __m128i selfLane = _mm_set1_epi32(self < to ? static_cast<int>(self) : -1);
    __m128i lane = _mm_setr_epi32(static_cast<int>(k), static_cast<int>(k) + 1, static_cast<int>(k) + 2,
                                  static_cast<int>(k) + 3);
    const __m128i four = _mm_set1_epi32(4);
    __m128 sum = zero, size = zero, unknown = zero;
    for (; k + 4 <= to; k += 4, lane = _mm_add_epi32(lane, four)) {
        const __m128 wide = _mm_div_ps(_mm_add_ps(_mm_add_ps(radius, _mm_loadu_ps(radii + k)), gapPack), ring);
        const __m128 apart = pick(_mm_cmplt_ps(wide, share), share, wide);
        const __m128 turn = _mm_sub_ps(bearing, _mm_loadu_ps(raw + k));
        const __m128 once = pick(_mm_cmpgt_ps(turn, pi), _mm_sub_ps(turn, turnRound), turn);
        const __m128 d = pick(_mm_cmple_ps(once, minusPi), _mm_add_ps(once, turnRound), once);
        const __m128 apartBy = pick(_mm_cmplt_ps(d, zero), _mm_xor_ps(d, sign), d);
        const __m128 outside = _mm_or_ps(_mm_cmpge_ps(apartBy, apart), _mm_castsi128_ps(_mm_cmpeq_epi32(lane, selfLane)));
        const __m128 in = pick(outside, minusOne, _mm_sub_ps(apart, apartBy));
        const __m128 away = _mm_add_ps(_mm_and_ps(_mm_cmpgt_ps(d, zero), one), _mm_and_ps(_mm_cmplt_ps(d, zero), minusOne));
        _mm_storeu_ps(inside + k, in);
        _mm_storeu_ps(aways + k, away);
        const __m128 pushes = _mm_cmpnlt_ps(in, zero);  // and a broken one
        const __m128 push = _mm_and_ps(pushes, _mm_mul_ps(_mm_mul_ps(away, in), half));
        sum = _mm_add_ps(sum, push);
        size = _mm_add_ps(size, _mm_andnot_ps(sign, push));
        const __m128 tie = _mm_and_ps(pushes, _mm_cmpeq_ps(away, zero));
        unknown = _mm_add_ps(unknown, _mm_and_ps(tie, _mm_andnot_ps(sign, _mm_mul_ps(in, half))));
    }
    float lanes[4];
    _mm_storeu_ps(lanes, sum);
    tally.sum += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    _mm_storeu_ps(lanes, size);
    tally.size += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    _mm_storeu_ps(lanes, unknown);
    tally.unknown += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
#endif
    for (; k < to; ++k) {
        PairInside(p, raw[k], radii[k], inside[k], aways[k]);
        if (k == self) inside[k] = -1.0f;
        if (inside[k] < 0) continue;
        const float push = aways[k] * inside[k] * 0.5f;
        tally.sum += push;
        tally.size += std::fabs(push);
        if (aways[k] == 0) tally.unknown += std::fabs(inside[k] * 0.5f);
    }
}

float Bearing(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, to.z - from.z); }

// `dir` turned by `radians` around the vertical, the way bearings grow.
Vec3 Turned(Vec3 dir, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {dir.x * c + dir.z * s, 0, dir.z * c - dir.x * s};
}

}  // namespace

const std::vector<engine::Ref<AI>>& AI::Pack() { return Members(); }
void AI::ResetForNewProcess() {
    ringSums = true;
    ringSumsSettled = 0;
    Members().clear();
    Snapshot() = {};
    Entries().clear();
}

PlayerController* AI::Player() const { return playerObj_.Get(); }
void AI::SetTarget(PlayerController* player) { playerObj_ = player; }

void AI::Start() {
    if (!playerObj_) playerObj_ = engine::Engine::FindFirst<PlayerController>();
    const Vec3 feet = sceneObject()->GetPosition();
    auto& entries = Entries();
    if (std::none_of(entries.begin(), entries.end(), [feet](Vec3 e) { return Flat(e, feet) < kPackGap; }))
        entries.push_back(feet);
}

void AI::OnEnable() { Members().push_back(this); }

void AI::OnDisable() {
    // Dead references go too: a destroyed zombie's OnDisable has already run.
    auto& m = Members();
    m.erase(std::remove_if(m.begin(), m.end(), [this](const engine::Ref<AI>& r) { return !r || r.Get() == this; }),
            m.end());
    if (m.empty()) Entries().clear();  // a new wave comes in where it comes in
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
    return snap.hunters;
}

float AI::PlaceOnRing(const PlayerController& player, float bearing) const {
    const std::vector<Hunter>& pack = Hunters();
    PackFrame& snap = Snapshot();
    const int n = static_cast<int>(pack.size());
    if (n <= onePassPack) return PlaceInSmallPack(player, bearing);
    if (snap.ringOf != &player) {
        snap.ringOf = &player;
        snap.onRing.assign(snap.hunters.size(), 0.0f);
        snap.ringCount = 0;
        for (int i = 0; i < n; ++i) {
            const bool on = pack[static_cast<size_t>(i)].prey == &player;
            snap.onRing[static_cast<size_t>(i)] = on ? 1.0f : 0.0f;
            snap.ringCount += on;
        }
        snap.ringOrder.clear();
        snap.ringWidest = 0.0f;
        for (int i = 0; i < n; ++i)
            if (snap.onRing[static_cast<size_t>(i)] != 0.0f) {
                snap.ringOrder.push_back(i);
                snap.ringWidest = std::max(snap.ringWidest, snap.radii[static_cast<size_t>(i)]);
            }
        std::sort(snap.ringOrder.begin(), snap.ringOrder.end(), [&snap](int x, int y) {
            const float bx = SortKey(snap.bearings[static_cast<size_t>(x)]);
            const float by = SortKey(snap.bearings[static_cast<size_t>(y)]);
            return bx < by || (bx == by && x < y);
        });
        snap.push.assign(snap.hunters.size(), 0.0f);
        snap.pushing.assign((snap.hunters.size() + 63) / 64, 0);
        snap.ringBearings.clear();
        snap.ringRaw.clear();
        snap.ringRadii.clear();
        for (const int i : snap.ringOrder) {
            snap.ringBearings.push_back(SortKey(snap.bearings[static_cast<size_t>(i)]));
            snap.ringRaw.push_back(snap.bearings[static_cast<size_t>(i)]);
            snap.ringRadii.push_back(snap.radii[static_cast<size_t>(i)]);
        }
        snap.ringPlace.assign(snap.hunters.size(), -1);
        for (size_t k = 0; k < snap.ringOrder.size(); ++k) snap.ringPlace[static_cast<size_t>(snap.ringOrder[k])] = static_cast<int>(k);
        snap.ringInside.assign(snap.ringOrder.size(), 0.0f);
        snap.ringAway.assign(snap.ringOrder.size(), 0.0f);
        TellKindsApart(snap);
    }
    // This zombie's own seat in the snapshot, if it was in the pack when the frame began.
    const int self = SeatIn(snap, packFrame_, packIndex_, this);
    const bool selfElsewhere = self >= 0 && snap.onRing[static_cast<size_t>(self)] == 0.0f;
    const int hunters = snap.ringCount + (selfElsewhere ? 1 : 0);
    const auto [ring, share, widest] = AnglesRound(StandDistance(), radius, hunters, snap.ringWidest);

    // Only those within the widest angle two bodies take apart can push: found by bearing in
    // the ring's sorted order (a little wider, so no rounding leaves one out), each push worked
    // out as a lone pair's arithmetic, then added up in the order they joined.
    const std::vector<float>& sorted = snap.ringBearings;
    const int earlierBefore = self < 0 ? n : self;  // the other joined before this one: breaks a tie of two on one bearing
    // First each one's lone pair arithmetic, side by side in the ring's order, with a rough
    // sum of the pushes; then, unless that sum is sure to pass a quarter turn, the pushes
    // into their seats and their sum in the order they joined.
    float* inside = snap.ringInside.data();
    float* aways = snap.ringAway.data();
    const size_t selfPlace = self >= 0 && snap.ringPlace[static_cast<size_t>(self)] >= 0
                                 ? static_cast<size_t>(snap.ringPlace[static_cast<size_t>(self)])
                                 : std::numeric_limits<size_t>::max();
    const float quarter = kPi / 2, minusQuarter = -kPi / 2;
    size_t ranges[3][2];
    int rangeCount = 0;
    size_t looked = 0;
    const auto lookAt = [&](size_t from, size_t to) {
        ranges[rangeCount][0] = from;
        ranges[rangeCount][1] = to;
        ++rangeCount;
        looked += to - from;
    };
    const auto window = [&](float from, float to) {
        const auto begin = std::lower_bound(sorted.begin(), sorted.end(), from);
        lookAt(static_cast<size_t>(begin - sorted.begin()),
               static_cast<size_t>(std::upper_bound(begin, sorted.end(), to) - sorted.begin()));
    };
    if (widest >= kPi) {
        lookAt(0, sorted.size());
    } else {
        // Bearings lie in [−π, π]: a window past either end goes on from the other (never twice over one).
        window(std::max(bearing - widest, -kPi), std::min(bearing + widest, kPi));
        if (bearing - widest < -kPi) window(bearing - widest + 2 * kPi, kPi);
        if (bearing + widest > kPi) window(-kPi, bearing + widest - 2 * kPi);
    }
    // A crowded window (hundreds on the ring): first the pushes' sum from the running sums,
    // which settles most placements there at a quarter turn without the pair arithmetic.
    if (ringSums && looked >= kSureFrom)
        if (const int sure = SureQuarter(snap, {bearing, radius, ring, share}, selfPlace, widest)) {
            ++ringSumsSettled;
            return bearing + (sure > 0 ? quarter : minusQuarter);
        }
    PushTally tally;
    for (int r = 0; r < rangeCount; ++r)
        PairArithmetic({bearing, radius, ring, share}, snap.ringRaw.data(), snap.ringRadii.data(), ranges[r][0],
                       ranges[r][1], selfPlace, inside, aways, tally);
    // The sum in any order is within a rounding per push of the sum in the order they joined.
    const double roughly = 4.0 * static_cast<double>(tally.terms + 1) * 0x1p-24 *
                               (static_cast<double>(tally.size) + static_cast<double>(tally.unknown)) +
                           static_cast<double>(tally.unknown) * (1 + 0x1p-20);
    if (static_cast<double>(tally.sum) - roughly > static_cast<double>(quarter)) return bearing + quarter;
    if (static_cast<double>(tally.sum) + roughly < static_cast<double>(minusQuarter)) return bearing + minusQuarter;
    for (int r = 0; r < rangeCount; ++r)
        for (size_t k = ranges[r][0]; k < ranges[r][1]; ++k) {
            if (inside[k] < 0) continue;
            const int i = snap.ringOrder[k];
            const float away = aways[k] != 0 ? aways[k] : i < earlierBefore ? -1.0f : 1.0f;
            snap.push[static_cast<size_t>(i)] = away * inside[k] * 0.5f;
            snap.pushing[static_cast<size_t>(i) / 64] |= std::uint64_t{1} << (i % 64);
        }
    // A push is never zero, so the sum never reaches −0 and the zeros between would leave it as it is.
    float shift = 0;
    for (size_t word = 0; word < snap.pushing.size(); ++word) {
        std::uint64_t bits = std::exchange(snap.pushing[word], 0);
        for (; bits != 0; bits &= bits - 1) {
            const size_t i = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            shift += snap.push[i];  // in the order they joined
            snap.push[i] = 0.0f;
        }
    }
    return bearing + std::clamp(shift, minusQuarter, quarter);
}

float AI::PlaceInSmallPack(const PlayerController& player, float bearing) const {
    // What the ring's order and its windows find, from one pass over the pack in the order they
    // joined: those outside a window are outside the angle too and push nothing, but a broken
    // bearing (sorted past every window) pushes only when the window is the whole ring.
    const PackFrame& snap = Snapshot();
    const std::vector<Hunter>& pack = snap.hunters;
    const int n = static_cast<int>(pack.size());
    const int self = SeatIn(snap, packFrame_, packIndex_, this);
    int ringCount = 0;
    float ringWidest = 0.0f;
    for (const Hunter& h : pack)
        if (h.prey == &player) {
            ++ringCount;
            ringWidest = std::max(ringWidest, h.radius);
        }
    const bool selfElsewhere = self >= 0 && pack[static_cast<size_t>(self)].prey != &player;
    const int hunters = ringCount + (selfElsewhere ? 1 : 0);
    const auto [ring, share, widest] = AnglesRound(StandDistance(), radius, hunters, ringWidest);
    const bool brokenCount = widest >= kPi;
    const int earlierBefore = self < 0 ? n : self;
    const Placing placing{bearing, radius, ring, share};
    float shift = 0;
    for (int i = 0; i < n; ++i) {
        const Hunter& h = pack[static_cast<size_t>(i)];
        if (h.prey != &player || i == self) continue;
        if (std::isnan(h.bearing) && !brokenCount) continue;
        float inside = 0, away = 0;
        PairInside(placing, h.bearing, h.radius, inside, away);
        if (inside < 0) continue;
        if (away == 0) away = i < earlierBefore ? -1.0f : 1.0f;
        shift += away * inside * 0.5f;  // in the order they joined
    }
    return bearing + std::clamp(shift, -kPi / 2, kPi / 2);
}

void AI::Walk(Vec3 dir, float step, float left) {
    // Pressed in a crowd where no way on was found a moment ago: stand a little before trying again.
    const float now = engine::Time::time();
    if (now < detourRestUntil_) return;
    engine::SceneObject* self = sceneObject();
    const Vec3 start = self->GetPosition();
    // Every probe below starts from where it stands now: the step, the ways round, one gather.
    Locomotion::Gather(self, step, radius, {probeHeight});
    if (!goingRound_) {
        Locomotion::Move(self, dir * step, radius, {probeHeight});
        const Vec3 made = self->GetPosition() - start;
        if (made.x * dir.x + made.z * dir.z >= step * 0.5f) return;
        // Held up by a crate, a wall or another zombie (a slide along a face square to the way
        // gets nowhere, or back): go round it from where the step began, on the side the face
        // slopes away to, the shorter way round.
        const float across = dir.z * made.x - dir.x * made.z;
        if (std::fabs(across) > step * 0.05f) detourSide_ = across > 0 ? 1.0f : -1.0f;
        if (made.x != 0 || made.z != 0) self->SetPosition(start);
        BeginRound(left);
    }
    // Going round: the first way open for a whole step, turning from the straight way always to
    // the same side, so the walk follows the outline of what holds it to its corner and round
    // it. The straight way ends it only once it is open and leads on from nearer than where
    // the way round began (or the way round has gone on for a window): taken at once, it walks
    // back into the corner the way round just left, and the zombie stays there for good.
    const bool straightOpen = Locomotion::Clear(self, dir, step, radius, {probeHeight}) >= step;
    if (straightOpen && (left < roundFrom_ || now - roundSince_ >= kHeldUpWindow)) {
        goingRound_ = false;
        Locomotion::Move(self, dir * step, radius, {probeHeight});
        return;
    }
    for (int k = 1; k <= kRoundTurns; ++k) {
        const Vec3 heading = Turned(dir, detourSide_ * kRoundTurn * static_cast<float>(k));
        if (Locomotion::Clear(self, heading, step, radius, {probeHeight}) < step) continue;
        Locomotion::Move(self, heading * step, radius, {probeHeight});
        return;
    }
    if (straightOpen)
        Locomotion::Move(self, dir * step, radius, {probeHeight});
    else
        detourRestUntil_ = now + kDetourRest;
}

void AI::BeginRound(float left) {
    goingRound_ = true;
    roundFrom_ = left;
    roundSince_ = engine::Time::time();
}

void AI::WatchHeadway(const PlayerController& player, float left, float gained, bool watched) {
    const float now = engine::Time::time();
    if (!watched) {
        windowFrom_ = -1;
        heldUpWindows_ = 0;
        longWindows_ = 0;
        longHeadway_ = 0;
        return;
    }
    const Vec3 here = sceneObject()->GetPosition();
    if (windowFrom_ < 0) {
        windowFrom_ = now;
        headway_ = 0;
        windowStart_ = here;
    }
    headway_ += gained;
    if (now - windowFrom_ < kHeldUpWindow) return;
    const bool walkingRound = goingRound_ && Flat(here, windowStart_) >= kRoundWalk;
    longHeadway_ += headway_;
    if (++longWindows_ >= kLongWindows) {
        const bool stalled = longHeadway_ < kLongHeadway;
        longWindows_ = 0;
        longHeadway_ = 0;
        if (stalled && TakeBack(player)) {
            heldUpWindows_ = 0;
            windowFrom_ = now;
            windowStart_ = sceneObject()->GetPosition();
            headway_ = 0;
            return;
        }
    }
    // Held up a whole window: first round the other way (what holds it may be shorter to get
    // round from there, or the way it took leads into a corner), then back where it came in.
    // Walking on round a wall, it keeps its side: the long windows take it back if it leads nowhere.
    if (headway_ >= kHeadway)
        heldUpWindows_ = 0;
    else if (walkingRound)
        heldUpWindows_ = 1;
    else if (++heldUpWindows_ >= 2 && TakeBack(player))
        heldUpWindows_ = 0;
    else {
        detourSide_ = -detourSide_;
        BeginRound(left);
    }
    windowFrom_ = now;
    windowStart_ = sceneObject()->GetPosition();
    headway_ = 0;
}

bool AI::TakeBack(const PlayerController& player) {
    engine::SceneObject* self = sceneObject();
    const Vec3 here = self->GetPosition();
    const Vec3 centre = player.sceneObject()->GetPosition();
    const Vec3 eye = player.CameraPosition();
    Vec3 ahead = player.CameraForward();
    ahead.y = 0;
    ahead = ahead.Normalized();
    const auto seen = [&](Vec3 feet) {
        for (float h : {probeHeight, height}) {
            const Vec3 to = feet + Vec3{0, h, 0} - eye;
            const float length = to.Length();
            if (length < 1e-3f) return true;
            const Vec3 flat = Vec3{to.x, 0, to.z}.Normalized();
            if (Vec3::Dot(flat, ahead) < kSightCos) continue;  // outside the view
            if (!engine::Physics::Raycast(eye, to / length, length, player.sceneObject())) return true;
        }
        return false;
    };
    const auto free = [&](Vec3 feet) {
        if (Flat(feet, centre) < radius + player.radius + kPackGap) return false;
        for (const engine::Ref<AI>& r : Members()) {
            const AI* m = r.Get();
            if (m && m != this && Flat(m->sceneObject()->GetPosition(), feet) < radius + m->radius + kPackGap)
                return false;
        }
        return true;
    };
    // The nearest to the player of those free and out of sight, so it soon hunts again; never
    // the spot it is held up at. The spots are tried nearest first (the earlier joined first
    // among equals), so the first that will do is the one, and the pack and the view are
    // checked for as few as can be.
    const std::vector<Vec3>& entries = Entries();
    static std::vector<std::pair<float, std::size_t>> byDistance;
    byDistance.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) byDistance.push_back({Flat(entries[i], centre), i});
    std::sort(byDistance.begin(), byDistance.end());
    const Vec3* best = nullptr;
    for (const auto& [away, i] : byDistance) {
        const Vec3& entry = entries[i];
        if (Flat(entry, here) < kTakenBackFrom || !free(entry) || seen(entry)) continue;
        best = &entry;
        break;
    }
    if (!best) return false;
    self->SetPosition(*best);
    goingRound_ = false;
    detourRestUntil_ = -1;
    ++takenBack_;
    return true;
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
    const Vec3 round{std::sin(place), 0, std::cos(place)};
    float out = std::max(StandDistance(), distance * 0.5f);
    if (Members().size() >= kCrowdGatherFrom && distance + kWalkerGatherRoom <= kAroundCrowd) {
        const Vec3 at{centre.x, self->GetPosition().y + probeHeight, centre.z};
        engine::Physics::GatherForQueries(at - Vec3{kAroundCrowd, 0.01f, kAroundCrowd},
                                          at + Vec3{kAroundCrowd, 0.01f, kAroundCrowd}, kCrowdGatherSlot);
    }
    if (out <= StandDistance()) {
        // A place behind a crate or in a wall the player stands against is never reached: it
        // comes in short of what stands there, no nearer than touching the player.
        const Vec3 from{centre.x, self->GetPosition().y + probeHeight, centre.z};
        const float reach = out + radius + Locomotion::kSkin;
        // One gather round the player answers the whole pack's looks out from it this frame.
        const float around = std::max(kAroundPlayer, reach + 0.01f);
        engine::Physics::GatherForQueries(from - Vec3{around, 0.01f, around}, from + Vec3{around, 0.01f, around},
                                          kPackGatherSlot);
        const float open = StaticReach(from, round, reach, player->sceneObject());
        out = std::max(std::min(out, open - radius - Locomotion::kSkin), player->radius + radius + Locomotion::kSkin);
    }
    const Vec3 spot = centre + round * out;
    Vec3 way = spot - self->GetPosition();
    way.y = 0;
    const float left = way.Length();
    const float step = std::min(walkSpeed * engine::Time::deltaTime(), left);
    if (left > kArrived) Walk(way / left, step, left);
    // Its own steps' headway, against this frame's place: the player walking off is no hold-up.
    WatchHeadway(*player, left, left - Flat(self->GetPosition(), spot), distance > attackRange && left > kHeadway);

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
