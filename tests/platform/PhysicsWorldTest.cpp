// The physics world as the game leans on it: the auto-fire and bullet rays,
// blast and pick-up overlaps, corpses that fall and get pushed, and living
// zombies that stop colliding with the dead.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

// One such step runs exactly one physics substep. The tests that count frames or work out a fall
// rely on that.
constexpr float kFrame = 1.0f / 60.0f;

// Whatever is not set here keeps the ColliderDesc default. Tests count on those defaults being
// enabled, not a trigger, and open to triggers.
ColliderDesc Desc(ColliderShape shape, Vec3 position, BodyKind body = BodyKind::Static) {
    ColliderDesc d;
    d.shape = shape;
    d.position = position;
    d.body = body;
    return d;
}

// The sizes are half extents, measured from the centre: {1, 1, 1} is a cube two units wide whose
// faces lie one unit from its position.
ColliderDesc Box(Vec3 position, Vec3 half, BodyKind body = BodyKind::Static) {
    return Desc(ColliderShape::Box(half), position, body);
}

ColliderDesc Ball(Vec3 position, float radius, BodyKind body = BodyKind::Static) {
    return Desc(ColliderShape::Sphere(radius), position, body);
}

// The description is taken by value, changed and returned, so a one-off variation fits inside a
// single AddCollider call and leaves the caller's own description as it was.
ColliderDesc With(ColliderDesc d, auto&& change) {
    change(d);
    return d;
}

// Every begin contact seen over the frames, in order.
std::vector<ContactPair> StepFrames(PhysicsWorld& world, int frames, float dt = kFrame) {
    // BeginContacts holds what the latest step began, so it has to be copied after each Step.
    // Reading it once at the end would lose the contacts of the earlier frames.
    std::vector<ContactPair> seen;
    for (int i = 0; i < frames; ++i) {
        world.Step(dt);
        seen.insert(seen.end(), world.BeginContacts().begin(), world.BeginContacts().end());
    }
    return seen;
}

// Test names and failure messages show a case by its name.
template <typename Case>
requires requires(const Case& c) { c.name; }
// GoogleTest finds this overload through the namespace of the case types. The constraint limits it
// to types with a name member, so other values keep their usual printing.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The world reports a pair with the smaller id first. Expected pairs are built the same way, so a
// test need not know which collider got the lower id.
ContactPair PairOf(ColliderId x, ColliderId y) { return x < y ? ContactPair{x, y} : ContactPair{y, x}; }

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The pose is dereferenced without a check, so the id must belong to a collider that is still in
// the world.
float Y(const PhysicsWorld& world, ColliderId id) { return world.GetPose(id)->position.y; }

// A 20 x 20 floor whose top is at y = 0.
ColliderDesc Floor() { return Box({0, -0.5f, 0}, {10, 0.5f, 10}); }

// ---------------------------------------------------------------- ray casts

class ClosestOfTwo : public ::testing::TestWithParam<bool> {};  // true: the nearer box is added first

TEST_P(ClosestOfTwo, RayHitsTheNearerBoxWhateverTheOrderTheyWereAdded) {
    PhysicsWorld world;
    ColliderDesc nearBox = With(Box({0, 0, 5}, {1, 1, 1}), [](ColliderDesc& d) { d.userValue = 11; });
    ColliderDesc farBox = With(Box({0, 0, 9}, {1, 1, 1}), [](ColliderDesc& d) { d.userValue = 22; });
    ColliderId nearId, farId;
    // The two branches differ in nothing but the order of adding. A cast that returned the first
    // box it came across would pass one of them and fail the other.
    if (GetParam()) {
        nearId = world.AddCollider(nearBox);
        farId = world.AddCollider(farBox);
    } else {
        farId = world.AddCollider(farBox);
        nearId = world.AddCollider(nearBox);
    }
    // The near face is at 5 - 1 = 4. The direction is three units long, and the distance must
    // still come out as 4 world units, not as 4/3 of the direction's length.
    auto hit = world.RayCast({0, 0, 0}, {0, 0, 3}, 100);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearId);
    EXPECT_NE(hit->collider, farId);
    EXPECT_EQ(hit->userValue, 11u);
    EXPECT_FLOAT_EQ(hit->distance, 4.0f);
    ExpectNear(hit->point, {0, 0, 4});
    ExpectNear(hit->normal, {0, 0, -1});
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, ClosestOfTwo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NearAddedFirst" : "FarAddedFirst"; });

// One ray against one shape. The distance is in world units along the normalised direction, and
// the normal is that of the surface at the hit, pointing back out of the shape.
struct ShapeRayCase {
    std::string name;
    ColliderShape shape;
    Vec3 position;
    Quat rotation;
    Vec3 origin;
    Vec3 direction;
    float distance;
    Vec3 normal;
};

class ShapeRay : public ::testing::TestWithParam<ShapeRayCase> {};

TEST_P(ShapeRay, DistanceAndNormalMatchTheSurface) {
    const ShapeRayCase& c = GetParam();
    PhysicsWorld world;
    ColliderId id =
        world.AddCollider(With(Desc(c.shape, c.position), [&](ColliderDesc& d) { d.rotation = c.rotation; }));
    // The range of 50 is well past the farthest surface among the cases, so a miss here means
    // wrong geometry and not a short ray.
    auto hit = world.RayCast(c.origin, c.direction, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, id);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    // The expected point is worked out from the ray itself, so the reported point and the reported
    // distance also have to agree with each other.
    ExpectNear(hit->point, c.origin + c.direction.Normalized() * c.distance);
    ExpectNear(hit->normal, c.normal);
}

// This is half the diagonal of a square with half side 1. Turned by 45 degrees the box has its
// corner at 10 - 1.414 = 8.586 on the axis, and a ray half a unit aside meets the slanted face
// half a unit later, at 9.086.
const float kRoot2 = std::sqrt(2.0f);

// The expected values follow from the shapes. Off centre by 0.6, a unit ball is met sqrt(1 - 0.36)
// = 0.8 before its centre, at 9.2. A capsule's height includes its round ends, so height 2 puts
// the top at 1 and the ray from 10 travels 9. Lying down, its end is centred at x = 0.5; the ray
// at 0.8 is 0.3 aside, and sqrt(0.25 - 0.09) = 0.4 gives 10 - 0.4 = 9.6.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, ShapeRay,
    ::testing::Values(
        ShapeRayCase{"BoxFace", ColliderShape::Box({1, 2, 3}), {0, 0, 10}, {}, {0, 1.5f, 0}, {0, 0, 1}, 7, {0, 0, -1}},
        // Turned 45 degrees the box meets the ray with a slanted face, nearer than its unturned face.
        ShapeRayCase{"TurnedBoxFace",
                     ColliderShape::Box({1, 1, 1}),
                     {0, 0, 10},
                     Quat::AngleAxis(45, Vec3::Up()),
                     {0.5f, 0, 0},
                     {0, 0, 1},
                     10 - kRoot2 + 0.5f,
                     Vec3{1, 0, -1}.Normalized()},
        ShapeRayCase{"BoxFromBelow", ColliderShape::Box({1, 1, 1}), {3, 5, 0}, {}, {3, 0, 0}, {0, 1, 0}, 4, {0, -1, 0}},
        ShapeRayCase{"Sphere", ColliderShape::Sphere(2), {0, 0, -10}, {}, {0, 0, 0}, {0, 0, -1}, 8, {0, 0, 1}},
        ShapeRayCase{"SphereOffCentre",
                     ColliderShape::Sphere(1),
                     {0, 0, 10},
                     {},
                     {0.6f, 0, 0},
                     {0, 0, 1},
                     9.2f,
                     {0.6f, 0, -0.8f}},
        ShapeRayCase{
            "CapsuleSide", ColliderShape::Capsule(0.5f, 2), {0, 0, 10}, {}, {0, 0.4f, 0}, {0, 0, 1}, 9.5f, {0, 0, -1}},
        ShapeRayCase{
            "CapsuleTop", ColliderShape::Capsule(0.5f, 2), {0, 0, 0}, {}, {0, 10, 0}, {0, -1, 0}, 9, {0, 1, 0}},
        // Lying along X: the ray from above meets the rounded end.
        ShapeRayCase{"LyingCapsuleEnd",
                     ColliderShape::Capsule(0.5f, 2),
                     {0, 0, 0},
                     Quat::AngleAxis(90, Vec3::Forward()),
                     {0.8f, 10, 0},
                     {0, -1, 0},
                     9.6f,
                     {0.6f, 0.8f, 0}},
        // Shorter than its diameter, a capsule is a ball.
        ShapeRayCase{"StubbyCapsuleIsABall",
                     ColliderShape::Capsule(1, 0.5f),
                     {0, 0, 0},
                     {},
                     {0, 10, 0},
                     {0, -1, 0},
                     9,
                     {0, 1, 0}}),
    [](const auto& info) { return info.param.name; });

// A box, a ball and a capsule all contain the starting point, so the rule is checked for each kind
// of shape. The wall behind them is met on its near face, at 6 - 1 = 5.
TEST(PhysicsWorld, RayStartingInsideAColliderPassesThroughIt) {
    PhysicsWorld world;
    world.AddCollider(Box({0, 0, 0}, {1, 1, 1}));
    world.AddCollider(Ball({0, 0, 0}, 0.5f));
    world.AddCollider(Desc(ColliderShape::Capsule(0.5f, 3), {0, 0, 0}));
    ColliderId wall = world.AddCollider(Box({0, 0, 6}, {5, 5, 1}));
    auto hit = world.RayCast({0, 0.2f, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    EXPECT_FLOAT_EQ(hit->distance, 5.0f);
}

// One shape and one range, with whether the ray is expected to reach it.
struct RangeCase {
    std::string name;
    ColliderShape shape;
    Vec3 position;  // the surface the ray meets is 10 units out
    float maxDistance;
    bool hits;
};

class RayRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RayRange, HitExactlyAtTheRangeCountsOneBeyondDoesNot) {
    const RangeCase& c = GetParam();
    PhysicsWorld world;
    world.AddCollider(Desc(c.shape, c.position));
    auto hit = world.RayCast({0, 0, 0}, {0, 0, 1}, c.maxDistance);
    // The presence of a hit is compared first, and the distance is read just when there is one, so
    // the cases without a hit do not touch an empty result.
    EXPECT_EQ(hit.has_value(), c.hits);
    if (hit) {
        EXPECT_FLOAT_EQ(hit->distance, 10.0f);
    }
}

// The near surface lies at 10.5 - 0.5 = 10 for both shapes. A range of exactly 10 still hits and
// 9.999 does not. A zero range is a valid question that finds nothing here.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, RayRange,
    ::testing::Values(RangeCase{"BoxAtRange", ColliderShape::Box({2, 2, 0.5f}), {0, 0, 10.5f}, 10, true},
                      RangeCase{"BoxBeyond", ColliderShape::Box({2, 2, 0.5f}), {0, 0, 10.5f}, 9.999f, false},
                      RangeCase{"BallAtRange", ColliderShape::Sphere(0.5f), {0, 0, 10.5f}, 10, true},
                      RangeCase{"BallBeyond", ColliderShape::Sphere(0.5f), {0, 0, 10.5f}, 9.999f, false},
                      RangeCase{"WellInside", ColliderShape::Sphere(0.5f), {0, 0, 10.5f}, 100, true},
                      RangeCase{"ZeroRange", ColliderShape::Sphere(0.5f), {0, 0, 10.5f}, 0, false}),
    [](const auto& info) { return info.param.name; });

// When hitsZombie is false the gun is the expected answer. Something has to be hit in each case.
struct SkipCase {
    std::string name;
    int skipGroup;
    bool hitsZombie;
};

class RaySkip : public ::testing::TestWithParam<SkipCase> {};

// The player's own weapon collider sits in front of the camera; the auto-fire
// ray must look past it to the zombie.
TEST_P(RaySkip, CastersGroupIsPassedThrough) {
    const SkipCase& c = GetParam();
    PhysicsWorld world;
    ColliderId gun =
        world.AddCollider(With(Box({0, 0, 1.5f}, {0.2f, 0.2f, 0.5f}), [](ColliderDesc& d) { d.group = 7; }));
    // The two colliders are in line, the gun's near face at 1 and the head's at 9.7. Without the
    // skip the gun is always the first thing met.
    ColliderId head = world.AddCollider(With(Ball({0, 0, 10}, 0.3f), [](ColliderDesc& d) { d.group = 9; }));
    auto hit = world.RayCast({0, 0, 0}, {0, 0, 1}, 100, c.skipGroup);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c.hitsZombie ? head : gun);
}

// Skipping the target's own group or an unrelated one must still return the gun, so the skip takes
// out just the group that was named and does not look for the best target.
INSTANTIATE_TEST_SUITE_P(PhysicsWorld, RaySkip,
                         ::testing::Values(SkipCase{"NoSkip", kNoGroup, false}, SkipCase{"OwnGroup", 7, true},
                                           SkipCase{"TargetsGroup", 9, false}, SkipCase{"OtherGroup", 3, false}),
                         [](const auto& info) { return info.param.name; });

TEST(PhysicsWorld, TriggersAreSkippedByRaysUnlessAsked) {
    PhysicsWorld world;
    ColliderId pickUp = world.AddCollider(With(Box({0, 0, 3}, {1, 1, 1}), [](ColliderDesc& d) { d.isTrigger = true; }));
    ColliderId wall = world.AddCollider(Box({0, 0, 8}, {3, 3, 1}));
    EXPECT_EQ(world.RayCast({0, 0, 0}, {0, 0, 1}, 100)->collider, wall);
    // The trigger's near face is at 2 and the wall's at 7. The group comes before the trigger
    // argument, so it has to be spelled out to reach the last one.
    EXPECT_EQ(world.RayCast({0, 0, 0}, {0, 0, 1}, 100, kNoGroup, QueryTriggers::Collide)->collider, pickUp);
}

// A bundle shares one direction, one range, one group to skip and one trigger rule. The origins
// are all that differs from ray to ray.
struct BundleCase {
    std::string name;
    std::vector<Vec3> origins;
    Vec3 direction;
    float maxDistance;
    int skipGroup;
    QueryTriggers triggers;
};

class RayBundle : public ::testing::TestWithParam<BundleCase> {};

// A walker's probes: rays side by side, each answered as a lone ray would be,
// whichever of them hit near, far, a trigger, the caster's own group or nothing.
TEST_P(RayBundle, EachRayGetsTheAnswerItGetsAlone) {
    const BundleCase& c = GetParam();
    PhysicsWorld world;
    world.AddCollider(Box({0, 0, 4}, {0.4f, 1, 0.4f}));
    world.AddCollider(Ball({1, 0.5f, 2.5f}, 0.5f));
    // Group 4 is the one that a case below names as the caster's own. The capsule stands on the
    // left flank, in the way of a probe starting at x = -0.9.
    world.AddCollider(With(Desc(ColliderShape::Capsule(0.3f, 1.8f), {-1, 0, 1.5f}), [](ColliderDesc& d) {
        d.body = BodyKind::Kinematic;
        d.group = 4;
    }));
    world.AddCollider(With(Box({0.6f, 0, 1}, {0.2f, 0.2f, 0.2f}), [](ColliderDesc& d) { d.isTrigger = true; }));
    world.AddCollider(
        With(Box({0, 0, 9}, {5, 2, 0.5f}), [](ColliderDesc& d) { d.rotation = Quat::AngleAxis(20, Vec3::Up()); }));
    // This ball stood between the pillar and the far wall. A query structure that kept a removed
    // collider would give it as an answer to a ray that passes the pillar.
    ColliderId gone = world.AddCollider(Ball({0, 0, 6}, 1));
    world.RemoveCollider(gone);

    std::vector<std::optional<RayHit>> together(c.origins.size());
    world.RayCastBundle(c.origins.data(), static_cast<int>(c.origins.size()), c.direction, c.maxDistance,
                        together.data(), c.skipGroup, c.triggers);
    int hits = 0;
    for (size_t i = 0; i < c.origins.size(); ++i) {
        SCOPED_TRACE("ray " + std::to_string(i));
        // The lone ray is the reference. It is asked with the same group and trigger rule as the
        // bundle, so any difference comes from casting the rays together.
        auto alone = world.RayCast(c.origins[i], c.direction, c.maxDistance, c.skipGroup, c.triggers);
        // This has to stop the test and not just note a failure, since the lines below dereference
        // both results.
        ASSERT_EQ(together[i].has_value(), alone.has_value());
        if (!alone) continue;
        ++hits;
        EXPECT_EQ(together[i]->collider, alone->collider);
        EXPECT_FLOAT_EQ(together[i]->distance, alone->distance);
        ExpectNear(together[i]->point, alone->point);
        ExpectNear(together[i]->normal, alone->normal);
    }
    // Two empty answers agree as well, so without this a case could pass with nothing in reach.
    EXPECT_GT(hits, 0) << "a case where nothing is hit shows nothing";

    // The same rays answered from a gather (every leaf they need inside), from a gather that
    // holds only part of its box (so the tree is walked) and from one a change made stale.
    // Last, the whole box gathered in the other slot and a gather inside it taken from that one.
    const struct {
        const char* name;
        Vec3 lo, hi;
        // With change set, the world is altered after the gather, which makes the gather out of
        // date. With insideAnother set, a larger box is gathered first into slot 1, so that the
        // second gather can draw on it.
        bool change, insideAnother;
    } gathers[] = {{"whole", {-8, -3, -1}, {8, 3, 22}, false, false},
                   {"part", {-1, -1, -1}, {1, 1, 3}, false, false},
                   {"stale", {-8, -3, -1}, {8, 3, 22}, true, false},
                   {"insideAnother", {-6, -2.5f, -0.5f}, {6, 2.5f, 21}, false, true}};
    for (const auto& g : gathers) {
        SCOPED_TRACE(g.name);
        if (g.insideAnother) world.GatherForQueries({-8, -3, -1}, {8, 3, 22}, 1);
        world.GatherForQueries(g.lo, g.hi);
        // Adding a far ball and removing it again leaves the contents as they were, so the
        // expected answers still hold. The gather, though, was taken before the changes and may no
        // longer be relied on.
        if (g.change) world.RemoveCollider(world.AddCollider(Ball({50, 50, 50}, 1)));
        std::vector<std::optional<RayHit>> gathered(c.origins.size());
        world.RayCastBundle(c.origins.data(), static_cast<int>(c.origins.size()), c.direction, c.maxDistance,
                            gathered.data(), c.skipGroup, c.triggers);
        for (size_t i = 0; i < c.origins.size(); ++i) {
            ASSERT_EQ(gathered[i].has_value(), together[i].has_value()) << i;
            // A lone ray is answered from the gather too.
            const auto alone = world.RayCast(c.origins[i], c.direction, c.maxDistance, c.skipGroup, c.triggers);
            ASSERT_EQ(alone.has_value(), together[i].has_value()) << i;
            if (alone) {
                EXPECT_EQ(alone->distance, together[i]->distance) << i;
            }
            if (!gathered[i]) continue;
            // Here the values must be equal exactly. The comparison of bundle and lone ray above
            // allows for the last few bits in the distance and a small tolerance in the point and
            // normal.
            EXPECT_EQ(gathered[i]->collider, together[i]->collider) << i;
            EXPECT_EQ(gathered[i]->distance, together[i]->distance) << i;
            EXPECT_EQ(gathered[i]->point, together[i]->point) << i;
            EXPECT_EQ(gathered[i]->normal, together[i]->normal) << i;
        }
    }
}

// A gather is the world as it stood: whatever changes after it, the next bundle sees.
TEST(PhysicsWorld, GatheredBundlesSeeWhatChangedSinceTheGather) {
    PhysicsWorld world;
    ColliderId far = world.AddCollider(Box({0, 0, 8}, {2, 2, 0.5f}));
    // The ball starts at x = 10, outside the gathered box that ends at x = 3. It is therefore not
    // in the gather when it is moved into the path.
    ColliderId mover = world.AddCollider(With(Ball({10, 0, 3}, 0.5f), [](ColliderDesc& d) { d.body = BodyKind::Kinematic; }));
    const Vec3 origins[] = {{0, 0, 0}, {0.3f, 0, 0}};
    std::optional<RayHit> out[2];
    // Gathers, makes the change, then casts the two rays: what the first one hits.
    const auto after = [&](auto change) {
        // The gather is taken anew for every change, so each check begins with an up-to-date one
        // and then makes exactly one change behind its back.
        world.GatherForQueries({-3, -1, -1}, {3, 1, 10});
        change();
        world.RayCastBundle(origins, 2, {0, 0, 1}, 9, out);
        return out[0] ? out[0]->collider : ColliderId{};
    };
    EXPECT_EQ(after([] {}), far);
    // The ball's near side is now at 2.5, in front of the wall's face at 7.5, so the cast has to
    // find a collider that the gather did not hold.
    EXPECT_EQ(after([&] { world.SetPose(mover, {0, 0, 3}, Quat::Identity()); }), mover) << "moved into the way";
    EXPECT_EQ(after([&] { world.SetEnabled(mover, false); }), far) << "disabled";
    // The changes add up: the ball is still disabled when the wall goes, so nothing is left and
    // the default id stands for no hit.
    EXPECT_EQ(after([&] { world.RemoveCollider(far); }), ColliderId{}) << "removed";
    EXPECT_FALSE(out[0] || out[1]);
}

const float kNaN = std::nanf("");

// What a ray along a row of boxes could meet, asked before its casts: every collider the ray
// hits, started again past each one it hits (as a look through characters does), is among
// those counted, and the count stops one past what was asked for.
TEST(PhysicsWorld, CollidersAlongARayHoldEveryOneItsCastsMeet) {
    // Five boxes stand in a row with centres at 1.5, 2.7, 3.9, 5.1 and 6.3. Each is turned 15
    // degrees further than the one before, and the odd ones are shifted by 0.1.
    PhysicsWorld world;
    std::vector<ColliderId> row;
    for (int k = 0; k < 5; ++k)
        row.push_back(world.AddCollider(With(Box({0.1f * float(k % 2), 0, 1.5f + 1.2f * float(k)}, {0.3f, 1, 0.2f}),
                                             [&](ColliderDesc& d) {
                                                 d.body = k % 2 ? BodyKind::Kinematic : BodyKind::Static;
                                                 // Together with a kinematic body this describes a
                                                 // hit box, which answers queries but takes no part
                                                 // in trigger contacts. Static and kinematic boxes
                                                 // alternate, so a count that missed one of the two
                                                 // kinds would fall short.
                                                 d.touchesTriggers = false;
                                                 d.rotation = Quat::AngleAxis(15.0f * float(k), Vec3::Up());
                                             })));
    world.AddCollider(Box({3, 0, 3}, {0.5f, 1, 0.5f}));  // beside the row
    // Neither this trigger nor the box beside the row may be counted: the full ray has to give 5.
    world.AddCollider(With(Box({0, 0, 2}, {0.2f, 0.2f, 0.2f}), [](ColliderDesc& d) { d.isTrigger = true; }));
    const Vec3 from{0, 0.5f, 0}, dir{0, 0, 1};
    ColliderId out[8];
    // The answer is the number asked for plus one, 3 + 1 = 4. A caller reads anything above its
    // own limit as an incomplete list and must not use the ids.
    EXPECT_EQ(world.CollidersAlong(from, dir, 10, out, 3), 4) << "outside every gather: no telling";

    world.GatherForQueries({-5, -1, -1}, {5, 2, 12});
    struct Case {
        float length;
        int most, count;
    };
    // A ray of 10 passes the whole row, which is 5. With room for 3 the count stops at 4. A ray of
    // 3 reaches the boxes centred at 1.5 and 2.7 but not the one at 3.9. A ray of 1 ends before
    // the first.
    for (const Case& c : {Case{10, 8, 5}, Case{10, 3, 4}, Case{3.0f, 8, 2}, Case{1.0f, 8, 0}}) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", at most " + std::to_string(c.most));
        const int count = world.CollidersAlong(from, dir, c.length, out, c.most);
        EXPECT_EQ(count, c.count);
        // Past the limit the array does not hold the whole row, so there is nothing to compare the
        // casts with.
        if (count > c.most) continue;
        const std::vector<ColliderId> along(out, out + count);
        Vec3 at = from;
        float left = c.length;
        // The cast is repeated from just past each hit. The new start lies inside the box that was
        // hit, and a ray starting inside a collider passes through it, so the next answer is the
        // next box in the row.
        while (auto hit = world.RayCast(at, dir, left)) {
            EXPECT_THAT(along, ::testing::Contains(hit->collider));
            at = hit->point + dir * 0.01f;
            // The range shrinks by the way travelled plus the small step, so the walk ends where
            // the original ray would.
            left -= hit->distance + 0.01f;
        }
    }
    // A ray that cannot be cast gives the same "no telling" answer as one outside the gathers, and
    // not a count of 0, which would read as a clear path.
    EXPECT_EQ(world.CollidersAlong({kNaN, 0, 0}, dir, 10, out, 3), 4) << "a broken ray";
    EXPECT_EQ(world.CollidersAlong(from, {0, 0, 0}, 10, out, 3), 4) << "no way along";
}

// A settled crowd's queries: sixty hit boxes that only answer queries, pillars, a wall longer
// than any sorted leaf, a trigger. Each ray (and a walker's bundle of three round it) answered
// with no gather, then from a gather round the whole crowd, from a walker's gather inside it and
// from the pack's: the same bits. Inside the crowd's gather, CollidersAlong names every collider
// a ray meets, and the ray tried against just those (RayCastAmong) is the ray.
TEST(PhysicsWorld, ACrowdsGathersAnswerAsTheWorldDoes) {
    PhysicsWorld world;
    // The boxes fill rows of eight, 1.3 apart along x and 1.4 along z. Each has its own group and
    // is turned 23 degrees further than the last, so hardly two present the same face to a ray.
    for (int k = 0; k < 60; ++k)
        world.AddCollider(With(Box({-5.0f + 1.3f * float(k % 8), 0, -5.0f + 1.4f * float(k / 8)}, {0.27f, 0.3f, 0.16f}),
                               [&](ColliderDesc& d) {
                                   d.body = BodyKind::Kinematic;
                                   d.touchesTriggers = false;
                                   d.group = 10 + k;
                                   d.rotation = Quat::AngleAxis(23.0f * float(k), Vec3::Up());
                               }));
    world.AddCollider(With(Box({0.5f, 0, 6.5f}, {7, 1, 0.3f}), [](ColliderDesc& d) {
        d.rotation = Quat::AngleAxis(8, Vec3::Up());
    }));
    for (float x : {-6.5f, -1.4f, 2.2f, 6.8f}) world.AddCollider(Box({x, 0, -0.3f * x}, {0.25f, 1, 0.25f}));
    // None of the rays below asks for triggers, so this one must not turn up in an answer,
    // whichever gather is used.
    world.AddCollider(With(Box({0.65f, 0, 0.7f}, {0.3f, 0.3f, 0.3f}), [](ColliderDesc& d) { d.isTrigger = true; }));

    struct Ray {
        const char* name;
        Vec3 from, dir;
        float length;
    };
    // The rays differ in what they ask for: several boxes in a row, long and very short ranges, a
    // start at the centre of the first box, and a path beyond the wall. Some directions are not
    // unit length.
    const Ray rays[] = {{"IntoTheCrowd", {0, 0.1f, -7}, {0, 0, 1}, 6},
                        {"ThroughTheCrowd", {-7, 0.05f, 0.2f}, {1, 0, 0.1f}, 14},
                        {"Diagonal", {-6, 0, -6}, {1, 0, 1}, 16},
                        {"OnToTheLongWall", {3.1f, 0.2f, 2}, {-0.2f, 0, 1}, 8},
                        {"ShortStep", {-0.4f, 0, -0.7f}, {0.6f, 0, -0.8f}, 0.45f},
                        {"FromInsideABox", {-5, 0, -5}, {0, 0, 1}, 3},
                        {"PastEverything", {-8, 0, 9}, {1, 0, 0}, 4}};
    const auto bundleOf = [&](const Ray& r, std::optional<RayHit>* out) {
        // The flank is at right angles to the ray in the horizontal plane. The bundle is thus the
        // ray itself followed by one ray 0.3 to each side.
        const Vec3 dir = r.dir.Normalized(), flank = Vec3{dir.z, 0, -dir.x} * 0.3f;
        const Vec3 from[3] = {r.from, r.from + flank, r.from - flank};
        world.RayCastBundle(from, 3, dir, r.length, out);
    };
    // The return inside and the ASSERT leave this lambda and not the test, so a mismatch in one
    // ray does not keep the others from being compared.
    const auto same = [](const std::optional<RayHit>& a, const std::optional<RayHit>& b) {
        ASSERT_EQ(a.has_value(), b.has_value());
        if (!a) return;
        EXPECT_EQ(a->collider, b->collider);
        EXPECT_EQ(a->distance, b->distance);
        EXPECT_EQ(a->point, b->point);
        EXPECT_EQ(a->normal, b->normal);
    };
    std::vector<std::optional<RayHit>> lone, bundled;
    int hits = 0;
    for (const Ray& r : rays) {
        // The reference answers are taken before the first gather is made. Gathers stay in place
        // once made, so the same casts later would no longer show the answer without one.
        lone.push_back(world.RayCast(r.from, r.dir, r.length));
        hits += lone.back().has_value();
        std::optional<RayHit> out[3];
        bundleOf(r, out);
        // Three answers are stored per ray, so those of ray i begin at 3 * i.
        bundled.insert(bundled.end(), out, out + 3);
    }
    EXPECT_GE(hits, 5) << "rays that meet nothing show nothing";

    // The box is flat, 0.4 up and down from its centre, which takes in the heights at which the
    // rays run.
    const auto around = [](Vec3 at, float half) {
        return std::pair{at - Vec3{half, 0.4f, half}, at + Vec3{half, 0.4f, half}};
    };
    for (size_t i = 0; i < std::size(rays); ++i) {
        const Ray& r = rays[i];
        SCOPED_TRACE(r.name);
        const auto [crowdLo, crowdHi] = around({0, 0, 0}, 12);
        // The crowd's gather is the first of three. Slot 2 holds the whole scene, slot 1 the
        // pack's part of it and slot 0 one walker's surroundings.
        world.GatherForQueries(crowdLo, crowdHi, 2);
        same(world.RayCast(r.from, r.dir, r.length), lone[i]);
        ColliderId along[8];
        const int count = world.CollidersAlong(r.from, r.dir, r.length, along, 8);
        // A count of 8 or less means the list is complete. Just then must a cast against those few
        // colliders equal the full ray.
        if (count <= 8) {
            same(world.RayCastAmong(r.from, r.dir, r.length, along, count), lone[i]);
            if (lone[i] && count > 0) {
                // The full ray hits something here, yet with an empty list nothing is found: the
                // list is all that is tried, with no falling back to the world.
                EXPECT_EQ(world.RayCastAmong(r.from, r.dir, r.length, along, 0), std::nullopt) << "none to try";
            }
        }
        const auto [packLo, packHi] = around({0, 0, 0}, 3);
        world.GatherForQueries(packLo, packHi, 1);  // the pack's, inside the crowd's
        // The box is centred on the middle of the ray. Half the ray plus a tenth of its length and
        // 0.4 leaves room for the side rays, which run 0.3 off.
        const auto [walkerLo, walkerHi] = around(r.from + r.dir.Normalized() * (0.5f * r.length), 0.6f * r.length + 0.4f);
        world.GatherForQueries(walkerLo, walkerHi, 0);
        std::optional<RayHit> out[3];
        bundleOf(r, out);
        for (int k = 0; k < 3; ++k) same(out[k], bundled[3 * i + static_cast<size_t>(k)]);
        same(world.RayCast(r.from, r.dir, r.length), lone[i]);
    }
    // With every ray's list known, a stale id among them is passed over.
    const ColliderId gone = world.AddCollider(Ball({0, 0, -6}, 0.5f));
    // The ball stood directly in the way of the first ray, one unit ahead of its start, so
    // accepting the stale id would give a hit.
    world.RemoveCollider(gone);
    const ColliderId stale[] = {gone};
    EXPECT_EQ(world.RayCastAmong(rays[0].from, rays[0].dir, rays[0].length, stale, 1), std::nullopt);
}

// In "ShortReach" the direction is two units long and the range is 2, which stays 2 world units.
// The ball's near side at 2.5 - 0.5 = 2 just counts, and the pillar's face at 3.6 does not.
// "PastTheCastersOwnGroup" casts the same rays as "WalkerProbes" with the capsule's group left
// out. The bad origin sits between good ones, to show that it does not disturb its neighbours.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, RayBundle,
    ::testing::Values(
        // Centre line and both flanks: the pillar, the ball, the capsule.
        BundleCase{"WalkerProbes", {{0, 0, 0}, {0.9f, 0, 0}, {-0.9f, 0, 0}}, {0, 0, 1}, 6, kNoGroup,
                   QueryTriggers::Ignore},
        BundleCase{"PastTheCastersOwnGroup", {{0, 0, 0}, {0.9f, 0, 0}, {-0.9f, 0, 0}}, {0, 0, 1}, 6, 4,
                   QueryTriggers::Ignore},
        BundleCase{"TriggersAsked", {{0.6f, 0, 0}, {0, 0, 0}}, {0, 0, 1}, 6, kNoGroup, QueryTriggers::Collide},
        // Too short for the pillar; only the ball's near side is in reach.
        BundleCase{"ShortReach", {{0, 0, 0}, {1, 0.5f, 0}, {3, 0, 0}}, {0, 0, 2}, 2.0f, kNoGroup,
                   QueryTriggers::Ignore},
        // The slanted wall far off, and one ray with a bad origin that gets no answer.
        BundleCase{"FarWallAndABadOrigin", {{3, 0, 0}, {kNaN, 0, 0}, {-3, 1, 0}, {4, -1, 0}}, {0, 0, 1}, 20,
                   kNoGroup, QueryTriggers::Ignore},
        BundleCase{"Sideways", {{-5, 0, 2.5f}, {-5, 0, 4}, {-5, 0.5f, 4}}, {1, 0, 0}, 10, kNoGroup,
                   QueryTriggers::Ignore}),
    [](const auto& info) { return info.param.name; });

TEST(PhysicsWorld, RayBundleRefusesBadDirectionsAndKeepsToItsSize) {
    PhysicsWorld world;
    world.AddCollider(Box({0, 0, 5}, {10, 10, 1}));
    // Two more origins than a bundle may hold, so the test sees both the last ray that is cast and
    // the first that is not.
    std::vector<Vec3> origins(PhysicsWorld::kMaxBundle + 2, Vec3{0, 0, 0});
    std::vector<std::optional<RayHit>> out(origins.size());
    world.RayCastBundle(origins.data(), static_cast<int>(origins.size()), {0, 0, 1}, 10, out.data());
    for (int i = 0; i < PhysicsWorld::kMaxBundle; ++i) EXPECT_TRUE(out[static_cast<size_t>(i)]) << i;
    EXPECT_FALSE(out[PhysicsWorld::kMaxBundle]) << "past the bundle's size a ray is not cast";

    for (Vec3 bad : {Vec3{0, 0, 0}, Vec3{kNaN, 0, 1}}) {
        // The earlier casts filled these entries with hits. They are emptied first, so a hit found
        // afterwards could have come from this call alone.
        out.assign(out.size(), std::nullopt);
        world.RayCastBundle(origins.data(), 2, bad, 10, out.data());
        EXPECT_FALSE(out[0] || out[1]);
    }
    world.RayCastBundle(origins.data(), 2, {0, 0, 1}, -1, out.data());
    EXPECT_FALSE(out[0] || out[1]) << "a negative range";
}

TEST(PhysicsWorld, DisabledColliderIsNotHitNorOverlappedNorTouched) {
    PhysicsWorld world;
    ColliderId floor = world.AddCollider(Floor());
    ColliderId ball =
        world.AddCollider(With(Ball({0, 2, 0}, 0.5f, BodyKind::Dynamic), [](ColliderDesc& d) { d.enabled = false; }));
    // The ball lies in the ray's way with its top at 2.5, so reaching the floor shows that the
    // disabled ball was passed.
    EXPECT_EQ(world.RayCast({0, 5, 0}, {0, -1, 0}, 10)->collider, floor);
    EXPECT_THAT(world.OverlapSphere({0, 2, 0}, 0.1f), ::testing::IsEmpty());
    StepFrames(world, 30);
    EXPECT_FLOAT_EQ(Y(world, ball), 2.0f) << "a disabled body does not fall";

    ASSERT_TRUE(world.SetEnabled(ball, true));
    EXPECT_EQ(world.RayCast({0, 5, 0}, {0, -1, 0}, 10)->collider, ball);
    EXPECT_THAT(world.OverlapSphere({0, 2, 0}, 0.1f), ::testing::ElementsAre(ball));

    // The floor is switched off before the ball has moved, so its whole fall past the floor must
    // go by without a contact.
    ASSERT_TRUE(world.SetEnabled(floor, false));
    EXPECT_THAT(StepFrames(world, 90), ::testing::IsEmpty());
    EXPECT_LT(Y(world, ball), -1.0f) << "fell through the disabled floor";
    EXPECT_FALSE(world.GetInfo(floor)->enabled);
}

// Switched off and on again between two steps, a ball resting on the floor
// begins touching it again, though the contacts come out of the step as
// they did before it was switched off.
TEST(PhysicsWorld, ARestingBodySwitchedOffAndOnBeginsTouchingAgain) {
    PhysicsWorld world;
    const ColliderId floor = world.AddCollider(Floor());
    // The ball starts a tenth of a unit above its resting height of 0.5, so it lands within the
    // first frames and has settled when the 60 are over.
    const ColliderId ball = world.AddCollider(Ball({0, 0.6f, 0}, 0.5f, BodyKind::Dynamic));
    ASSERT_THAT(StepFrames(world, 60), ::testing::ElementsAre(PairOf(floor, ball)));
    ASSERT_THAT(StepFrames(world, 10), ::testing::IsEmpty());
    // No step runs between the two calls, so the world cannot notice the change by comparing the
    // contacts of two steps. Disabling has to forget the touch by itself.
    ASSERT_TRUE(world.SetEnabled(ball, false));
    ASSERT_TRUE(world.SetEnabled(ball, true));
    EXPECT_THAT(StepFrames(world, 10), ::testing::ElementsAre(PairOf(floor, ball)));
}

// ---------------------------------------------------------------- overlaps

TEST(PhysicsWorld, OverlapSphereFindsShapesTheBallMeetsSortedById) {
    PhysicsWorld world;
    ColliderId far = world.AddCollider(Box({20, 0, 0}, {1, 1, 1}));
    ColliderId box = world.AddCollider(Box({2.9f, 0, 0}, {1, 1, 1}));                          // face 1.9 away
    ColliderId touching = world.AddCollider(Ball({0, 0, -2.5f}, 0.5f));                        // exactly touching
    ColliderId capsule = world.AddCollider(Desc(ColliderShape::Capsule(0.5f, 3), {0, 3, 0}));  // end 1.5 away
    // Its bounding box reaches the ball, the turned box itself stays 2.11 away.
    world.AddCollider(
        With(Box({2.2f, 0, 2.2f}, {1, 1, 1}), [](ColliderDesc& d) { d.rotation = Quat::AngleAxis(45, Vec3::Up()); }));
    ColliderId trigger = world.AddCollider(With(Ball({0, -1, 0}, 0.2f), [](ColliderDesc& d) { d.isTrigger = true; }));
    // The near side of this ball is 3 - 0.99 = 2.01 away, a hundredth beyond the search radius.
    ColliderId justOut = world.AddCollider(Ball({-3, 0, 0}, 0.99f));
    (void)far;
    (void)justOut;

    // The ids rise in the order of adding in this new world, so the expected list can be written
    // in that order.
    EXPECT_THAT(world.OverlapSphere({0, 0, 0}, 2), ::testing::ElementsAre(box, touching, capsule, trigger));
    EXPECT_THAT(world.OverlapSphere({0, 0, 0}, 2, QueryTriggers::Ignore),
                ::testing::ElementsAre(box, touching, capsule));
    EXPECT_THAT(world.OverlapSphere({100, 0, 0}, 2), ::testing::IsEmpty());
    // A negative radius is answered with an empty list.
    EXPECT_THAT(world.OverlapSphere({0, 0, 0}, -1), ::testing::IsEmpty());
}

TEST(PhysicsWorld, OverlapResultIsSortedByIdNotByAdditionOrder) {
    PhysicsWorld world;
    std::vector<ColliderId> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(world.AddCollider(Ball({float(i), 0, 0}, 0.4f)));
    // Freed slots are reused, so the newest collider can have the lowest index.
    world.RemoveCollider(ids[0]);
    // Two slots are freed and one collider is added, so its place in the order depends on the slot
    // it gets.
    world.RemoveCollider(ids[3]);
    ColliderId reused = world.AddCollider(Ball({3, 0, 0}, 0.4f));
    std::vector<ColliderId> found = world.OverlapSphere({2.5f, 0, 0}, 10);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    // The test does not assume which freed slot was reused. It checks that the list is sorted and,
    // apart from that, which colliders it holds.
    EXPECT_THAT(found, ::testing::UnorderedElementsAre(ids[1], ids[2], ids[4], ids[5], reused));
}

// ---------------------------------------------------------------- contacts

TEST(PhysicsWorld, FallingBallReportsOneBeginContactWithTheFloorAndComesToRest) {
    PhysicsWorld world;
    ColliderId floor = world.AddCollider(Floor());
    ColliderId ball = world.AddCollider(Ball({0, 3, 0}, 0.5f, BodyKind::Dynamic));
    // The frame of the last report is kept. As exactly one report is allowed, it is also the frame
    // of the landing.
    int landedFrame = -1;
    int reports = 0;
    for (int frame = 0; frame < 240; ++frame) {
        world.Step(kFrame);
        for (const ContactPair& p : world.BeginContacts()) {
            EXPECT_EQ(p, PairOf(floor, ball));
            EXPECT_LT(p.a, p.b);
            ++reports;
            landedFrame = frame;
        }
    }
    // The ball stays on the floor for most of the 240 frames, so this also shows that a lasting
    // contact is not reported again.
    EXPECT_EQ(reports, 1);
    // Free fall from 2.5 units above the surface takes about 0.71 s.
    EXPECT_NEAR(landedFrame, 43, 2);
    EXPECT_NEAR(Y(world, ball), 0.5f, 0.02f);
}

// Two overlapping boxes, each with its kind of body and whether it is a trigger, and whether the
// world should report them.
struct PairCase {
    std::string name;
    BodyKind kindA;
    bool triggerA;
    BodyKind kindB;
    bool triggerB;
    bool sameGroup;
    bool reports;
    // This applies to the second box alone. It defaults to true, so just the two hit box cases
    // have to name it.
    bool bTouchesTriggers = true;
};

class PairReport : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairReport, OverlappingPairReportsOnceOrNever) {
    const PairCase& c = GetParam();
    // There is no gravity, so a dynamic box is not drawn away from the other by its own fall.
    PhysicsWorld world(PhysicsSettings{{0, 0, 0}});
    ColliderId a = world.AddCollider(With(Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, c.kindA), [&](ColliderDesc& d) {
        d.isTrigger = c.triggerA;
        d.group = c.sameGroup ? 4 : kNoGroup;
    }));
    // The boxes are one unit high and 0.6 apart, so they overlap by 0.4 from the start.
    ColliderId b = world.AddCollider(With(Box({0, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, c.kindB), [&](ColliderDesc& d) {
        d.isTrigger = c.triggerB;
        d.group = c.sameGroup ? 4 : kNoGroup;
        d.touchesTriggers = c.bTouchesTriggers;
    }));
    world.Step(kFrame);
    if (c.reports)
        EXPECT_THAT(world.BeginContacts(), ::testing::ElementsAre(PairOf(a, b)));
    else
        EXPECT_THAT(world.BeginContacts(), ::testing::IsEmpty());
    // The second step must be silent for each case: a pair that was reported has begun already,
    // and one that was not stays unreported.
    world.Step(kFrame);
    EXPECT_THAT(world.BeginContacts(), ::testing::IsEmpty());
}

using BK = BodyKind;
// The table spells out the rule. Two solid colliders report if at least one is dynamic. A trigger
// reports a solid that is kinematic or dynamic, unless that solid has touchesTriggers off. Two
// triggers do not report, and neither do two parts of the same group. Turning touchesTriggers off
// leaves contacts with dynamic solids as they are.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, PairReport,
    ::testing::Values(PairCase{"StaticStatic", BK::Static, false, BK::Static, false, false, false},
                      PairCase{"StaticDynamic", BK::Static, false, BK::Dynamic, false, false, true},
                      PairCase{"KinematicDynamic", BK::Kinematic, false, BK::Dynamic, false, false, true},
                      PairCase{"DynamicDynamic", BK::Dynamic, false, BK::Dynamic, false, false, true},
                      PairCase{"KinematicKinematic", BK::Kinematic, false, BK::Kinematic, false, false, false},
                      PairCase{"KinematicStatic", BK::Kinematic, false, BK::Static, false, false, false},
                      PairCase{"PickUpAndPlayer", BK::Static, true, BK::Kinematic, false, false, true},
                      PairCase{"TriggerAndDynamic", BK::Static, true, BK::Dynamic, false, false, true},
                      PairCase{"TriggerAndStatic", BK::Static, true, BK::Static, false, false, false},
                      PairCase{"TwoTriggers", BK::Kinematic, true, BK::Kinematic, true, false, false},
                      PairCase{"OneBodysOwnParts", BK::Dynamic, false, BK::Dynamic, false, true, false},
                      // A zombie's hit box: a pick-up never hears of it, a corpse or a drum still does.
                      PairCase{"HitBoxOnAPickUp", BK::Static, true, BK::Kinematic, false, false, false, false},
                      PairCase{"HitBoxAndADynamicBody", BK::Dynamic, false, BK::Kinematic, false, false, true, false}),
    [](const auto& info) { return info.param.name; });

TEST(PhysicsWorld, TriggerReportsWithoutStoppingAndTeleportIntoItReports) {
    PhysicsWorld world;
    ColliderId floor = world.AddCollider(Floor());
    ColliderId zone =
        world.AddCollider(With(Box({0, 1.5f, 0}, {1, 0.5f, 1}), [](ColliderDesc& d) { d.isTrigger = true; }));
    ColliderId ball = world.AddCollider(Ball({0, 4, 0}, 0.25f, BodyKind::Dynamic));
    // The zone spans heights 1 to 2, so the ball passes it on the way down and its report comes
    // first. Reaching the floor shows that the zone did not hold it.
    EXPECT_THAT(StepFrames(world, 120), ::testing::ElementsAre(PairOf(zone, ball), PairOf(floor, ball)));
    EXPECT_NEAR(Y(world, ball), 0.25f, 0.02f);

    // The player walks onto a health pick-up: kinematic, moved by SetPose.
    ColliderId pickUp = world.AddCollider(With(Ball({5, 0.5f, 5}, 0.5f), [](ColliderDesc& d) { d.isTrigger = true; }));
    ColliderId player = world.AddCollider(Desc(ColliderShape::Capsule(0.4f, 1.8f), {0, 0.9f, 5}, BodyKind::Kinematic));
    // The player stands on the floor, kinematic on static, which is not a reported pair, and the
    // pick-up is five units away.
    EXPECT_THAT(StepFrames(world, 2), ::testing::IsEmpty());
    // The capsule jumps the whole distance in one call. The report comes from the overlap found in
    // the next step, not from a path between the two places.
    world.SetPose(player, {5, 0.9f, 5}, {});
    world.Step(kFrame);
    EXPECT_THAT(world.BeginContacts(), ::testing::ElementsAre(PairOf(pickUp, player)));
}

// A player's capsule edging along a damage zone must not re-enter it on every
// hairline wobble; stepping clearly out and back in is a new contact.
TEST(PhysicsWorld, ContactLastsThroughAHairlineGapButNotThroughAStepAway) {
    PhysicsWorld world;
    ColliderId zone = world.AddCollider(With(Box({0, 1, 0}, {1, 1, 1}), [](ColliderDesc& d) { d.isTrigger = true; }));
    // With radius 0.4 at x = 1.3 the capsule reaches in to 0.9, a tenth past the zone's face at 1.
    ColliderId player = world.AddCollider(Desc(ColliderShape::Capsule(0.4f, 1.8f), {1.3f, 1, 0}, BodyKind::Kinematic));
    world.Step(kFrame);
    ASSERT_THAT(world.BeginContacts(), ::testing::ElementsAre(PairOf(zone, player)));
    auto moveTo = [&](float x) {
        world.SetPose(player, {x, 1, 0}, {});
        world.Step(kFrame);
        return world.BeginContacts();
    };
    EXPECT_THAT(moveTo(1.403f), ::testing::IsEmpty()) << "3 mm outside";
    EXPECT_THAT(moveTo(1.3f), ::testing::IsEmpty()) << "back in: the same contact";
    EXPECT_THAT(moveTo(1.5f), ::testing::IsEmpty()) << "10 cm outside";
    // The outcome depends on how far the capsule was away. At 1.403 the gap was 0.003 and the
    // contact lived on; at 1.5 it was 0.1, so the old contact ended and the return begins another.
    EXPECT_THAT(moveTo(1.3f), ::testing::ElementsAre(PairOf(zone, player))) << "back in: a new contact";
}

// A negative restFramesBeforeIgnore means that the pair is ignored before the drop. Otherwise the
// ball first lands and rests for that many frames. unignoreBeforeDrop is read in the first
// situation alone.
struct IgnoreCase {
    std::string name;
    int restFramesBeforeIgnore;  // -1: ignored before the drop
    bool unignoreBeforeDrop;
    bool fallsThrough;
};

class Ignore : public ::testing::TestWithParam<IgnoreCase> {};

TEST_P(Ignore, IgnoredPairNeitherReportsNorCollides) {
    const IgnoreCase& c = GetParam();
    PhysicsWorld world;
    ColliderId floor = world.AddCollider(Floor());
    ColliderId ball = world.AddCollider(Ball({0, 2, 0}, 0.5f, BodyKind::Dynamic));
    std::vector<ContactPair> seen;
    if (c.restFramesBeforeIgnore < 0) {
        ASSERT_TRUE(world.IgnoreCollision(floor, ball));
        // The pair was ignored as floor and ball and is asked for as ball and floor: the order of
        // the two ids does not matter.
        EXPECT_TRUE(world.IsCollisionIgnored(ball, floor));
        if (c.unignoreBeforeDrop) {
            ASSERT_TRUE(world.IgnoreCollision(ball, floor, false));
        }
    } else {
        seen = StepFrames(world, c.restFramesBeforeIgnore);
        // The ball must have landed first, or the case would not show what happens to a contact
        // that already exists.
        ASSERT_THAT(seen, ::testing::ElementsAre(PairOf(floor, ball)));
        seen.clear();
        ASSERT_TRUE(world.IgnoreCollision(ball, floor));
    }
    std::vector<ContactPair> after = StepFrames(world, 120);
    if (c.fallsThrough) {
        EXPECT_THAT(after, ::testing::IsEmpty());
        // Within two seconds a ball that nothing holds falls far below this mark. One that was
        // ignored but left asleep would still be at 0.5.
        EXPECT_LT(Y(world, ball), -2.0f);
    } else {
        EXPECT_THAT(after, ::testing::ElementsAre(PairOf(floor, ball)));
        EXPECT_NEAR(Y(world, ball), 0.5f, 0.02f);
    }
}

// The longer rest matters because a sleeping body is not moved by the step. Ignoring the floor
// under it has to wake it, or it would stay in the air.
INSTANTIATE_TEST_SUITE_P(PhysicsWorld, Ignore,
                         ::testing::Values(IgnoreCase{"BeforeTheyMeet", -1, false, true},
                                           IgnoreCase{"WhileResting", 60, false, true},
                                           // Resting long enough that the body has gone to sleep.
                                           IgnoreCase{"AfterFallingAsleep", 300, false, true},
                                           IgnoreCase{"Revoked", -1, true, false}),
                         [](const auto& info) { return info.param.name; });

TEST(PhysicsWorld, IgnoreRefusesStaleIdsAndSelf) {
    PhysicsWorld world;
    ColliderId a = world.AddCollider(Floor());
    ColliderId b = world.AddCollider(Ball({0, 2, 0}, 0.5f));
    EXPECT_FALSE(world.IgnoreCollision(a, a));
    // A default id stands for no collider, so it is refused like the stale one below.
    EXPECT_FALSE(world.IgnoreCollision(a, ColliderId{}));
    world.RemoveCollider(b);
    EXPECT_FALSE(world.IgnoreCollision(a, b));
}

TEST(PhysicsWorld, RemovingAColliderForgetsItsIgnoredPairs) {
    PhysicsWorld world;
    ColliderId floor = world.AddCollider(Floor());
    ColliderId corpse = world.AddCollider(Ball({0, 2, 0}, 0.5f, BodyKind::Dynamic));
    ASSERT_TRUE(world.IgnoreCollision(floor, corpse));
    ASSERT_TRUE(world.RemoveCollider(corpse));
    EXPECT_FALSE(world.IsCollisionIgnored(floor, corpse));

    // The next zombie takes the freed slot; it must not inherit the pair.
    ColliderId next = world.AddCollider(Ball({0, 2, 0}, 0.5f, BodyKind::Dynamic));
    // The test depends on the slot being used again, so that is asserted. The two ids then differ
    // by generation alone, and a pair remembered by index would pass to the new ball.
    ASSERT_EQ(next.index, corpse.index);
    EXPECT_NE(next, corpse);
    EXPECT_FALSE(world.IsCollisionIgnored(floor, next));
    EXPECT_THAT(StepFrames(world, 120), ::testing::ElementsAre(PairOf(floor, next)));
    EXPECT_NEAR(Y(world, next), 0.5f, 0.02f);
}

// ---------------------------------------------------------------- bodies

TEST(PhysicsWorld, KinematicBodyHoldsItsPoseUntilItBecomesACorpse) {
    PhysicsWorld world;
    ColliderId part = world.AddCollider(Box({0, 10, 0}, {0.3f, 0.3f, 0.3f}, BodyKind::Kinematic));
    StepFrames(world, 30);
    EXPECT_FLOAT_EQ(Y(world, part), 10.0f);
    // Queries see the new pose at once, before any step.
    ASSERT_TRUE(world.SetPose(part, {5, 20, 0}, {}));
    // The old place must be empty at once. The ray goes up from below where the box was until a
    // moment ago.
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 1, 0}, 50));
    auto hit = world.RayCast({5, 0, 0}, {0, 1, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, part);
    // The lower face is at 20 - 0.3 = 19.7.
    EXPECT_FLOAT_EQ(hit->distance, 19.7f);

    ASSERT_TRUE(world.SetBodyKind(part, BodyKind::Dynamic, 2));
    EXPECT_EQ(world.GetInfo(part)->body, BodyKind::Dynamic);
    EXPECT_FLOAT_EQ(world.GetInfo(part)->mass, 2.0f);
    // The sum gives 9.81 / 3600 * 1830 = 4.99 units, where an exact fall of one second would be
    // 4.905. The tolerance of 0.01 is tight enough to tell the two apart, so this pins the number
    // of substeps as well.
    StepFrames(world, 60);
    // Sixty substeps of semi-implicit Euler: g dt^2 (1 + 2 + ... + 60).
    EXPECT_NEAR(20.0f - Y(world, part), 9.81f * kFrame * kFrame * 60 * 61 / 2, 0.01f);
    EXPECT_NEAR(world.GetLinearVelocity(part)->y, -9.81f, 0.01f);

    // The body is falling at nearly 10 units a second when it becomes kinematic. It has to stop
    // where it is, and its velocity has to read as zero.
    ASSERT_TRUE(world.SetBodyKind(part, BodyKind::Kinematic));
    float held = Y(world, part);
    StepFrames(world, 30);
    EXPECT_FLOAT_EQ(Y(world, part), held);
    ExpectNear(*world.GetLinearVelocity(part), {0, 0, 0});
}

// One push on a body of mass 2. The velocity does not depend on where the push acts; the offset
// decides whether the body also turns.
struct PushCase {
    std::string name;
    bool impulse;  // else a force over one Step of `frames` frames
    Vec3 push;
    Vec3 pointOffset;
    Vec3 velocity;  // right after the push (impulse) or after the Step (force)
    bool spins;
    int frames = 1;
};

class Push : public ::testing::TestWithParam<PushCase> {};

TEST_P(Push, DynamicBodyMovesByMomentum) {
    const PushCase& c = GetParam();
    // Without gravity the push is the only thing that changes the velocity, so the expected
    // numbers are pure momentum.
    PhysicsWorld world(PhysicsSettings{{0, 0, 0}});
    ColliderId body = world.AddCollider(
        With(Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic), [](ColliderDesc& d) { d.mass = 2; }));
    if (c.impulse) {
        ASSERT_TRUE(world.ApplyImpulse(body, c.push, c.pointOffset));
        ExpectNear(*world.GetLinearVelocity(body), c.velocity);
    } else {
        ASSERT_TRUE(world.ApplyForce(body, c.push, c.pointOffset));
        // All the frames go into one long Step, not into several short ones. This is how a late
        // frame reaches the world.
        world.Step(kFrame * float(c.frames));
        ExpectNear(*world.GetLinearVelocity(body), c.velocity);
    }
    StepFrames(world, 60);
    // The force is gone after its frame; nothing slows the body down.
    ExpectNear(*world.GetLinearVelocity(body), c.velocity, 1e-3f);
    Quat r = world.GetPose(body)->rotation;
    // For a unit rotation w is the cosine of half the angle, so 0.999 marks a turn of about 5
    // degrees. The absolute value is taken because a quaternion and its negative are the same
    // rotation.
    EXPECT_EQ(std::fabs(r.w) < 0.999f, c.spins);
}

// An impulse of 4 on mass 2 gives speed 2. A force of 120 accelerates the body at 60, which is 1
// after one sixtieth of a second and 3 after three substeps.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, Push,
    ::testing::Values(PushCase{"ImpulseAtCentre", true, {4, 0, 0}, {0, 0, 0}, {2, 0, 0}, false},
                      PushCase{"ImpulseOffCentre", true, {4, 0, 0}, {0, 0.5f, 0.5f}, {2, 0, 0}, true},
                      PushCase{"ForceForOneFrame", false, {0, 120, 0}, {0, 0, 0}, {0, 1, 0}, false},
                      // A late frame runs three substeps; the force acts in all of them.
                      PushCase{"ForceOverALateFrame", false, {0, 120, 0}, {0, 0, 0}, {0, 3, 0}, false, 3}),
    [](const auto& info) { return info.param.name; });

TEST(PhysicsWorld, OnlyDynamicBodiesTakePushes) {
    PhysicsWorld world;
    ColliderId wall = world.AddCollider(Floor());
    ColliderId zombie = world.AddCollider(Box({0, 2, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic));
    ColliderId corpse = world.AddCollider(
        With(Box({3, 2, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic), [](ColliderDesc& d) { d.enabled = false; }));
    // The three stand for the three refusals: a static body, a kinematic one and a dynamic one
    // that is disabled.
    for (ColliderId id : {wall, zombie, corpse}) {
        EXPECT_FALSE(world.ApplyImpulse(id, {10, 0, 0}, {0, 0, 0}));
        EXPECT_FALSE(world.ApplyForce(id, {10, 0, 0}, {0, 0, 0}));
    }
    StepFrames(world, 10);
    // A refused push must not be stored and applied later, so the zombie is still in its place
    // after ten frames.
    ExpectNear(world.GetPose(zombie)->position, {0, 2, 0});
}

// ---------------------------------------------------------------- rest

// Frames until the body has slept through a whole frame, at most `limit`.
int FramesUntilAsleep(PhysicsWorld& world, ColliderId id, int limit) {
    // TakePoseChange clears its mark when asked. This first call throws away changes from before
    // the wait, so the loop sees just those of its own frames.
    world.TakePoseChange(id);
    for (int frame = 1; frame <= limit; ++frame) {
        world.Step(kFrame);
        // A frame without a pose change is taken as sleep. The number of that frame is returned,
        // or -1 if the limit passes first.
        if (!world.TakePoseChange(id)) return frame;
    }
    return -1;
}

TEST(PhysicsWorld, ACorpseThatComesToRestSleepsAtOnceUntilPushed) {
    PhysicsWorld world;
    world.AddCollider(Floor());
    ColliderId corpse = world.AddCollider(Box({0, 0.6f, 0}, {0.3f, 0.3f, 0.3f}, BodyKind::Dynamic));
    EXPECT_TRUE(world.TakePoseChange(corpse)) << "a new body has a pose to give";
    // A drop of 0.3 m takes a quarter of a second; Bullet alone would let it
    // lie awake two seconds more.
    const int asleep = FramesUntilAsleep(world, corpse, 240);
    ASSERT_GT(asleep, 0) << "it never slept";
    // The fall takes about 15 frames, so this leaves half a second for settling. Sleep coming only
    // after Bullet's own two seconds would be far beyond it.
    EXPECT_LT(asleep, 45);
    const Pose resting = *world.GetPose(corpse);
    EXPECT_NEAR(resting.position.y, 0.3f, 0.02f);
    StepFrames(world, 120);
    EXPECT_FALSE(world.TakePoseChange(corpse));
    // Exact equality is meant: a body that still trembled within the tolerance would fail here.
    EXPECT_EQ(world.GetPose(corpse)->position, resting.position) << "asleep, it does not creep";

    // The impulse is applied at the centre, so the box slides without turning. It must wake the
    // body too, since a sleeping one would not move in the next step.
    ASSERT_TRUE(world.ApplyImpulse(corpse, {3, 0, 0}, resting.position));
    world.Step(kFrame);
    EXPECT_TRUE(world.TakePoseChange(corpse));
    EXPECT_GT(world.GetPose(corpse)->position.x, resting.position.x);
    EXPECT_FALSE(world.TakePoseChange(corpse)) << "asked twice, the second answer is for no time at all";
    // An id that names no collider has no change to give and is answered with false.
    EXPECT_FALSE(world.TakePoseChange(ColliderId{}));
}

// What happens near a corpse asleep on the floor, and whether it wakes.
struct StirCase {
    std::string name;
    enum class Change { WalkerThrough, IgnoredWalkerThrough, OwnGroupWalkerThrough, FloorGone, NewPose } change;
    // Whether the corpse should have stirred. A case that expects no waking also checks that the
    // corpse lies exactly where it did.
    bool wakes;
    bool hitBox = false;  // the walker is a hit box: no trigger is for it
    // Its moves given for the step (as the crowd's are): nothing wakes near
    // it at the move, only Bullet's own rule in the step, while every body
    // is asleep.
    bool atStep = false;
};

class Stir : public ::testing::TestWithParam<StirCase> {};

TEST_P(Stir, OnlyWhatMayTouchASleepingCorpseWakesIt) {
    const StirCase& c = GetParam();
    PhysicsWorld world;
    ColliderId floor = world.AddCollider(Floor());
    // The box is put down touching the floor, with its centre at its own half height, so it
    // settles without a real fall. Group 7 is there for the walker that belongs to the same body.
    ColliderId corpse = world.AddCollider(
        With(Box({0, 0.3f, 0}, {0.3f, 0.3f, 0.3f}, BodyKind::Dynamic), [](ColliderDesc& d) { d.group = 7; }));
    // The walker waits three units away until the corpse sleeps, so it plays no part in the
    // settling.
    ColliderId walker = world.AddCollider(With(Box({-3, 0.5f, 0}, {0.3f, 0.5f, 0.3f}, BodyKind::Kinematic),
                                               [&](ColliderDesc& d) {
                                                   if (c.change == StirCase::Change::OwnGroupWalkerThrough) d.group = 7;
                                                   d.touchesTriggers = !c.hitBox;
                                               }));
    if (c.change == StirCase::Change::IgnoredWalkerThrough) {
        // The pair is ignored before the corpse falls asleep, so that the ignoring itself cannot
        // be what wakes it.
        ASSERT_TRUE(world.IgnoreCollision(walker, corpse));
    }
    ASSERT_GT(FramesUntilAsleep(world, corpse, 240), 0);
    const Pose resting = *world.GetPose(corpse);

    bool woke = false;
    switch (c.change) {
        case StirCase::Change::WalkerThrough:
        case StirCase::Change::IgnoredWalkerThrough:
        case StirCase::Change::OwnGroupWalkerThrough:
            // A living zombie walks through where the corpse lies, a few centimetres a frame.
            for (int frame = 0; frame < 100; ++frame) {
                // A hundred frames of 0.06 carry the walker from -3 to 2.94, straight through the
                // corpse at 0 and well out on the other side.
                world.SetPose(walker, {-3.0f + 0.06f * static_cast<float>(frame), 0.5f, 0}, {},
                              c.atStep ? PhysicsWorld::Bounds::AtStep : PhysicsWorld::Bounds::Now);
                world.Step(kFrame);
                // The question comes first in the expression, so it is asked each frame even after
                // a waking has been seen.
                woke = world.TakePoseChange(corpse) || woke;
            }
            break;
        case StirCase::Change::FloorGone:
            // The corpse has to be woken by the removal itself: nothing else moves that could
            // disturb it.
            ASSERT_TRUE(world.RemoveCollider(floor));
            StepFrames(world, 30);
            woke = world.TakePoseChange(corpse);
            EXPECT_LT(Y(world, corpse), 0.0f) << "woken, it falls";
            break;
        case StirCase::Change::NewPose:
            ASSERT_TRUE(world.SetPose(corpse, {2, 0.3f, 0}, {}));
            // No step runs here. Setting a pose is already a change to hand out.
            woke = world.TakePoseChange(corpse);
            break;
    }
    EXPECT_EQ(woke, c.wakes);
    if (!c.wakes) {
        EXPECT_EQ(world.GetPose(corpse)->position, resting.position);
    }
}

// The outcome depends on whether the walker could touch the corpse. Being ignored or in the same
// group keeps it asleep, while a hit box, though closed to triggers, still wakes it. The two
// "AtStep" cases repeat the hit box cases with moves that take effect in the step.
INSTANTIATE_TEST_SUITE_P(PhysicsWorld, Stir,
                         ::testing::Values(StirCase{"WalkerThrough", StirCase::Change::WalkerThrough, true},
                                           // A living zombie that has met the corpse once walks through it.
                                           StirCase{"IgnoredWalkerThrough", StirCase::Change::IgnoredWalkerThrough,
                                                    false},
                                           StirCase{"OwnGroupWalkerThrough",
                                                    StirCase::Change::OwnGroupWalkerThrough, false},
                                           StirCase{"HitBoxThrough", StirCase::Change::WalkerThrough, true, true},
                                           StirCase{"IgnoredHitBoxThrough",
                                                    StirCase::Change::IgnoredWalkerThrough, false, true},
                                           StirCase{"HitBoxThroughAtStep", StirCase::Change::WalkerThrough, true,
                                                    true, true},
                                           StirCase{"IgnoredHitBoxThroughAtStep",
                                                    StirCase::Change::IgnoredWalkerThrough, false, true, true},
                                           StirCase{"FloorGone", StirCase::Change::FloorGone, true},
                                           StirCase{"NewPose", StirCase::Change::NewPose, true}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------- stepping

TEST(PhysicsWorld, SameSimulatedTimeGivesTheSamePosesHoweverFramesSplitIt) {
    // A ball and a box fall into one another's way, so the result depends on collisions and on the
    // order in which they are solved, not on the fall alone.
    auto run = [](float dt, int frames) {
        PhysicsWorld world;
        world.AddCollider(Floor());
        ColliderId ball = world.AddCollider(Ball({0, 3, 0}, 0.5f, BodyKind::Dynamic));
        ColliderId box = world.AddCollider(Box({0.2f, 5, 0.1f}, {0.3f, 0.3f, 0.3f}, BodyKind::Dynamic));
        StepFrames(world, frames, dt);
        return std::vector<Pose>{*world.GetPose(ball), *world.GetPose(box)};
    };
    std::vector<Pose> reference = run(kFrame, 90);
    // Each split adds up to 1.5 seconds: 90 frames of 1/60, 180 of 1/120 and 30 of 1/20. Half
    // frames have to be saved up until a whole substep is due, and a long frame has to run three.
    for (auto [dt, frames] : {std::pair{kFrame / 2, 180}, std::pair{kFrame * 3, 30}}) {
        std::vector<Pose> other = run(dt, frames);
        for (std::size_t i = 0; i < reference.size(); ++i) {
            // The comparison is exact, which can hold just because each run performs the same
            // substeps of the same length.
            EXPECT_EQ(other[i].position, reference[i].position) << "dt " << dt;
            EXPECT_EQ(other[i].rotation, reference[i].rotation) << "dt " << dt;
        }
    }
}

TEST(PhysicsWorld, ZeroStepChangesNothingAndReportsNothing) {
    PhysicsWorld world;
    world.AddCollider(Floor());
    ColliderId ball = world.AddCollider(Ball({0, 0.4f, 0}, 0.5f, BodyKind::Dynamic));  // already touching
    // The ball already overlaps the floor, so even one hidden substep would report the contact and
    // push the ball up.
    for (int i = 0; i < 10; ++i) world.Step(0.0f);
    EXPECT_THAT(world.BeginContacts(), ::testing::IsEmpty());
    EXPECT_FLOAT_EQ(Y(world, ball), 0.4f);
    world.Step(kFrame);
    // The contact was merely waiting: the first real step reports it once.
    EXPECT_EQ(world.BeginContacts().size(), 1u);
}

TEST(PhysicsWorld, IdenticalCallSequencesGiveIdenticalResults) {
    struct Run {
        PhysicsWorld world;
        std::vector<ColliderId> bodies;
        ColliderId walker;
        Run() {
            world.AddCollider(Floor());
            world.AddCollider(Box({0, 1, 3}, {3, 1, 0.3f}));
            for (int i = 0; i < 24; ++i) {
                // The bodies stand on a grid of four columns and six rows. Each starts 0.7 higher
                // than the one before, so they land one after another and pile up.
                float x = float(i % 4) * 0.45f - 0.7f, z = float(i / 4) * 0.5f - 1.2f;
                ColliderDesc d = (i % 3 == 0)
                                     ? Ball({x, 1.0f + 0.7f * float(i), z}, 0.3f, BodyKind::Dynamic)
                                     : Box({x, 1.0f + 0.7f * float(i), z}, {0.25f, 0.2f, 0.3f}, BodyKind::Dynamic);
                d.rotation = Quat::Euler(float(i) * 7, float(i) * 13, 0);
                bodies.push_back(world.AddCollider(d));
            }
            walker = world.AddCollider(Desc(ColliderShape::Capsule(0.4f, 1.8f), {-4, 0.9f, 0}, BodyKind::Kinematic));
        }
        // One frame with everything that could disturb the order of things: a moving kinematic
        // body, a push, an ignored pair and a removal, each at a fixed frame.
        std::vector<ContactPair> Frame(int f) {
            world.SetPose(walker, {-4 + 0.05f * float(f), 0.9f, 0}, {});
            if (f == 100)
                world.ApplyImpulse(bodies[5], {3, 2, 0}, world.GetPose(bodies[5])->position + Vec3{0, 0.1f, 0});
            if (f == 120) world.IgnoreCollision(bodies[1], bodies[2]);
            if (f == 140) world.RemoveCollider(bodies[7]);
            world.Step(kFrame);
            return world.BeginContacts();
        }
    };
    // Both runs live side by side in one process, so any state the worlds shared between them
    // would show up as a difference.
    Run first, second;
    int contacts = 0;
    for (int f = 0; f < 240; ++f) {
        std::vector<ContactPair> a = first.Frame(f);
        // A stop at the first frame that differs gives the point where the runs part. What comes
        // after would be mere consequence.
        ASSERT_EQ(a, second.Frame(f)) << "frame " << f;
        contacts += int(a.size());
    }
    EXPECT_GT(contacts, 24) << "the pile should have collided";
    for (std::size_t i = 0; i < first.bodies.size(); ++i) {
        // Frame 140 removes one body in both runs. Its id is stale, and reading its pose would
        // dereference nothing.
        if (!first.world.IsValid(first.bodies[i])) continue;
        Pose p = *first.world.GetPose(first.bodies[i]), q = *second.world.GetPose(second.bodies[i]);
        EXPECT_EQ(p.position, q.position) << i;
        EXPECT_EQ(p.rotation, q.rotation) << i;
    }
}

// A street with a pick-up, a drum, a player and a crowd of zombies (three hit
// boxes each, kinematic, no trigger is for them) walking round him, one falling
// dead every half second, living ones walking through the corpses. Every
// frame the same shots, probes and blasts are asked of the world that plays
// it, which keeps the living hit boxes out of its broadphase, and of a second
// world that keeps every collider in its broadphase and only holds the first
// one's poses: the answers must agree to the last bit.
class Street {
public:
    Street() : world_(Settings(true)), mirror_(Settings(false)) {
        Both(Box({0, -0.5f, 0}, {40, 0.5f, 40}));
        for (int i = 0; i < 6; ++i)
            Both(Box({-15.0f + 6.0f * float(i), 1.5f, 9.0f + float(i % 2)}, {1.5f, 1.5f, 0.8f}));
        drum_ = Both(Desc(ColliderShape::Capsule(0.4f, 1.2f), {4, 0.6f, -5}));
        pickup_ = Both(With(Box({2.5f, 0.5f, 0}, {0.6f, 0.5f, 0.6f}), [](ColliderDesc& d) { d.isTrigger = true; }));
        player_ = Both(Desc(ColliderShape::Capsule(0.4f, 1.8f), {0, 0.9f, 0}, BodyKind::Kinematic));
        for (int z = 0; z < kZombies; ++z) {
            // The parts are added at the origin and stay there for the queries of the first frame.
            // Place spreads the zombies out before that frame's step.
            Zombie zombie;
            zombie.group = 100 + z;
            for (int part = 0; part < 3; ++part) {
                ColliderDesc d = Box({}, kParts[part], BodyKind::Kinematic);
                d.group = zombie.group;
                d.touchesTriggers = false;
                zombie.parts[part] = Both(d);
            }
            zombies_.push_back(zombie);
        }
    }

    // One frame as the game runs it: the queries (shots, probes, blasts) in
    // both worlds, a death, everyone's new pose, the step.
    void Frame(int f, std::vector<float>& played, std::vector<float>& mirrored) {
        // A corpse is posed afresh in both from where it lies, so both build its frame from one pose.
        for (const Zombie& zombie : zombies_)
            for (ColliderId part : zombie.parts) {
                // Living zombies are left out because Place gives them the same pose in both
                // worlds. A corpse is moved by the simulation of the played world alone.
                if (!zombie.dead) continue;
                const Pose p = *world_.GetPose(part);
                world_.SetPose(part, p.position, p.rotation);
                mirror_.SetPose(part, p.position, p.rotation);
            }
        // Both worlds are asked the same before anything moves in this frame. Just the played
        // world's answers are counted, so the totals are not doubled.
        Queries(world_, f, played, true);
        Queries(mirror_, f, mirrored, false);
        // A zombie dies in frames 29, 59, 89 and so on, picked in steps of seven: 0, 7, 14 and
        // onward. Over 600 frames that is twenty different zombies.
        if (f % 30 == 29) Kill(f / 30 * 7 % kZombies, f);
        const Vec3 player{2.5f * std::sin(0.01f * float(f)), 0.9f, 0};
        world_.SetPose(player_, player, {});
        mirror_.SetPose(player_, player, {});
        for (int z = 0; z < kZombies; ++z)
            if (!zombies_[static_cast<std::size_t>(z)].dead) Place(z, f, PhysicsWorld::Bounds::AtStep);
        // The mirror is not stepped. Its corpses get their poses at the start of the next frame,
        // from where this step left them.
        world_.Step(kFrame);
        for (const ContactPair& p : world_.BeginContacts()) {
            // Living zombies walk through corpses once they have met.
            if (Living(p.a) != Living(p.b) && IsPart(p.a) && IsPart(p.b)) {
                world_.IgnoreCollision(p.a, p.b);
                ++metCorpse;
            }
            if (p.a == pickup_ || p.b == pickup_) ++pickups;
        }
    }

    int shotsOnFlesh = 0, headShots = 0, blastsOnFlesh = 0, metCorpse = 0, pickups = 0;

private:
    static constexpr int kZombies = 40;
    // Half extents of legs, torso and head, in that order. The index of a part means the same in
    // kPartAt and in Zombie::parts, and the queries below rely on it.
    static constexpr Vec3 kParts[3] = {{0.22f, 0.45f, 0.15f}, {0.28f, 0.3f, 0.16f}, {0.14f, 0.16f, 0.14f}};
    // The centres are measured from the feet. The legs reach from 0 to 0.9, the torso from 0.9 to
    // 1.5, and the head begins just above it at 1.52.
    static constexpr Vec3 kPartAt[3] = {{0, 0.45f, 0}, {0, 1.2f, 0}, {0, 1.68f, 0}};
    struct Zombie {
        ColliderId parts[3];
        int group = 0;
        bool dead = false;
    };

    static PhysicsSettings Settings(bool queryOnly) {
        PhysicsSettings s;
        // This switch is the one difference between the two worlds: whether the living hit boxes
        // are kept out of the broadphase.
        s.queryOnlyKinematics = queryOnly;
        return s;
    }
    // The collider is added to the mirror inside the check. Both worlds must hand out the same id,
    // since one id is used for both and goes into the logs that are compared.
    ColliderId Both(const ColliderDesc& d) {
        const ColliderId id = world_.AddCollider(d);
        EXPECT_EQ(id, mirror_.AddCollider(d));
        return id;
    }
    bool IsPart(ColliderId id) const {
        return std::any_of(zombies_.begin(), zombies_.end(), [id](const Zombie& z) {
            return std::find(std::begin(z.parts), std::end(z.parts), id) != std::end(z.parts);
        });
    }
    // An id that is no zombie part also gives false. The caller therefore asks IsPart for both
    // sides before it takes the answer for a corpse.
    bool Living(ColliderId id) const {
        for (const Zombie& z : zombies_)
            if (std::find(std::begin(z.parts), std::end(z.parts), id) != std::end(z.parts)) return !z.dead;
        return false;
    }
    bool IsHead(ColliderId id) const {
        return std::any_of(zombies_.begin(), zombies_.end(), [id](const Zombie& z) { return z.parts[2] == id; });
    }

    // Most stand in rings round the player, a little apart; every tenth wanders out and back.
    static float Ring(int z, int f) {
        // Every tenth zombie moves between 2.5 and 9.5 units from the player. The others keep a
        // fixed distance of 3 to 5.
        return z % 10 == 3 ? 6.0f + 3.5f * std::sin(0.02f * float(f) + float(z)) : 3.0f + 0.25f * float(z % 9);
    }
    void Place(int z, int f, PhysicsWorld::Bounds bounds) {
        const float ring = Ring(z, f);
        // Zombies with even and odd numbers circle in opposite directions, so neighbours keep
        // changing and the rays meet new combinations.
        const float a = 0.4f * float(z) + 0.004f * float(f) * (z % 2 ? 1.0f : -1.0f);
        const Vec3 feet{ring * std::cos(a), 0, ring * std::sin(a)};
        // The factor 57.3 turns radians into degrees for Euler. The small roll sways up to 4
        // degrees, so the boxes do not stay aligned with the axes.
        const Quat facing = Quat::Euler(0, a * 57.3f + 90.0f, 4.0f * std::sin(0.05f * float(f + z)));
        for (int part = 0; part < 3; ++part) {
            const ColliderId id = zombies_[static_cast<std::size_t>(z)].parts[part];
            // The caller's choice of when the bounds are updated goes to the played world. The
            // mirror takes the default, so it is up to date at once.
            world_.SetPose(id, feet + facing.Rotate(kPartAt[part]), facing, bounds);
            mirror_.SetPose(id, feet + facing.Rotate(kPartAt[part]), facing);
        }
    }

    // Only the played world simulates: the mirror's parts stay kinematic and take its poses.
    void Kill(int z, int f) {
        Zombie& zombie = zombies_[static_cast<std::size_t>(z)];
        // A zombie dies once. Repeating the change would give a corpse another push.
        if (zombie.dead) return;
        zombie.dead = true;
        // Each part becomes a separate dynamic body. They share a group, so overlapping parts of
        // one corpse do not push each other apart.
        for (ColliderId part : zombie.parts) world_.SetBodyKind(part, BodyKind::Dynamic, 6.0f);
        const Pose torso = *world_.GetPose(zombie.parts[1]);
        world_.ApplyImpulse(zombie.parts[1], {3.0f * std::cos(float(f)), 1.0f, 3.0f * std::sin(float(f))},
                            torso.position);
    }

    void Log(const std::optional<RayHit>& hit, std::vector<float>& log, bool count) {
        if (!hit) {
            // A miss leaves an entry of its own. Without it a miss in one world could go
            // unnoticed, as the logs would just be shifted.
            log.push_back(-1.0f);
            return;
        }
        // A hit gives nine numbers: the two halves of the id, the point, the normal and the
        // distance. Any difference in the answer changes the log.
        log.insert(log.end(), {float(hit->collider.index), float(hit->collider.generation), hit->point.x,
                               hit->point.y, hit->point.z, hit->normal.x, hit->normal.y, hit->normal.z,
                               hit->distance});
        if (count && IsPart(hit->collider)) ++shotsOnFlesh;
        if (count && IsHead(hit->collider)) ++headShots;
    }

    void Queries(PhysicsWorld& world, int f, std::vector<float>& log, bool count) {
        // The eye lies inside the player's own capsule, at 0.9 + 0.7 = 1.6 on a height of 1.8, so
        // the shots pass through it as rays that start inside.
        const Vec3 eye = world.GetPose(player_)->position + Vec3{0, 0.7f, 0};
        // Shots: at a zombie's head and chest, and long rays across the street.
        const Zombie& aim = zombies_[static_cast<std::size_t>(f % kZombies)];
        for (int part : {2, 1}) {
            const Vec3 at = world.GetPose(aim.parts[part])->position;
            // The direction reaches from the eye to the target and is not normalised, while the
            // range is still 100 world units.
            Log(world.RayCast(eye, at - eye, 100.0f), log, count);
        }
        const float turn = 0.07f * float(f);
        Log(world.RayCast(eye, {std::cos(turn), -0.02f, std::sin(turn)}, 300.0f), log, count);
        Log(world.RayCast({-30, 1.2f, -0.3f * float(f % 40)}, {1, 0, 0.05f}, 1e9f, kNoGroup, QueryTriggers::Collide),
            log, count);
        Log(world.RayCast({0.3f * float(f % 20) - 3, 5, 1}, {0, -1, 0}, 10.0f), log, count);  // straight down
        // A walker's probes (maybe a corpse's): three side by side from its legs, its own boxes passed through.
        const Zombie& walker = zombies_[static_cast<std::size_t>((f * 7 + 3) % kZombies)];
        const Pose legs = *world.GetPose(walker.parts[0]);
        const Vec3 ahead = legs.rotation.Rotate({0, 0, 1});
        const Vec3 side = legs.rotation.Rotate({1, 0, 0});
        const Vec3 origins[3] = {legs.position - side * 0.3f, legs.position, legs.position + side * 0.3f};
        // The box is gathered in odd frames. In even ones no new gather is made before the probes,
        // so the bundle is compared with and without one.
        if (f % 2) world.GatherForQueries(legs.position - Vec3{2, 1, 2}, legs.position + Vec3{2, 1.5f, 2});
        std::optional<RayHit> probes[3];
        world.RayCastBundle(origins, 3, ahead, 1.5f, probes);
        for (const auto& hit : probes) Log(hit, log, count);
        // The middle ray goes on a millimetre past its hit, with the range shortened to match. It
        // lies along a ray of the bundle just cast, which is why it is asked right after it.
        if (probes[1])
            Log(world.RayCastWithinBundle(legs.position + ahead * (probes[1]->distance + 1e-3f), ahead,
                                          1.5f - probes[1]->distance - 1e-3f),
                log, count);
        Log(world.RayCast(legs.position, ahead, 1.5f, walker.group), log, count);
        // Blasts round the drum and a corpse, the pick-up's reach round the player.
        std::vector<ColliderId> found;
        const Vec3 centres[3] = {world.GetPose(drum_)->position, world.GetPose(zombies_[0].parts[1])->position, eye};
        const float radii[3] = {5.0f, 2.5f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            // The search round the corpse leaves triggers out and the other two take them in, so
            // both rules are compared.
            world.OverlapSphere(centres[i], radii[i], found, i == 1 ? QueryTriggers::Ignore : QueryTriggers::Collide);
            // The number found comes before the ids, so lists of different lengths cannot line up
            // by chance.
            log.push_back(float(found.size()));
            for (ColliderId id : found) {
                log.push_back(float(id.index));
                if (count && i == 0 && IsPart(id)) ++blastsOnFlesh;
            }
        }
    }

    PhysicsWorld world_, mirror_;
    ColliderId drum_, pickup_, player_;
    std::vector<Zombie> zombies_;
};

TEST(PhysicsWorld, HitBoxesOutOfTheBroadphaseAnswerAsInIt) {
    Street street;
    // The logs keep growing and are compared whole each frame. The sizes come first, because the
    // comparison of bytes reads as many from both.
    std::vector<float> played, mirrored;
    for (int f = 0; f < 600; ++f) {
        street.Frame(f, played, mirrored);
        ASSERT_EQ(played.size(), mirrored.size()) << "frame " << f;
        // Bit for bit: the same boxes, the same tests, the same ties.
        ASSERT_EQ(0, std::memcmp(played.data(), mirrored.data(), played.size() * sizeof(float))) << "frame " << f;
    }
    // What the street must have shown for the comparison to mean anything.
    EXPECT_GT(street.shotsOnFlesh, 300);
    EXPECT_GT(street.headShots, 50);
    EXPECT_GT(street.blastsOnFlesh, 100);
    EXPECT_GT(street.metCorpse, 5) << "living zombies must have met corpses";
    EXPECT_GT(street.pickups, 0);
}

// A lone ray that ignores triggers, and a gather, read Bullet's solids from a
// grid of our own; in a world without triggers a ray that would hit them
// walks Bullet's trees instead, so the two must agree bit for bit, while
// corpses fall and come to rest (Bullet files a resting leaf again, with a
// tighter box), a building larger than any cell moves, a crate goes and the
// player walks.
TEST(PhysicsWorld, RaysAndGathersFromTheSolidsGridAnswerAsTheTreesDo) {
    PhysicsWorld world;
    world.AddCollider(Box({0, -0.5f, 0}, {200, 0.5f, 200}));  // the ground, over every cell
    // The hall is 60 by 24 units on the ground, far larger than anything a ray from inside the
    // scene steps over, and it is moved later on.
    const ColliderId hall = world.AddCollider(Box({-20, 6, 10}, {30, 6, 12}));
    std::vector<ColliderId> crates;
    for (int i = 0; i < 24; ++i)
        crates.push_back(world.AddCollider(
            Box({-12.0f + 1.7f * float(i), 0.5f, 3.0f + 2.5f * float(i % 5)}, {0.5f + 0.05f * float(i), 0.5f, 0.4f})));
    world.AddCollider(Desc(ColliderShape::Capsule(0.3f, 1.8f), {1, 0.9f, -4}));
    const ColliderId player =
        world.AddCollider(Desc(ColliderShape::Capsule(0.35f, 1.8f), {0, 0.9f, 0}, BodyKind::Kinematic));
    std::vector<ColliderId> corpses;
    for (int i = 0; i < 6; ++i)
        corpses.push_back(world.AddCollider(
            Box({-3.0f + 1.3f * float(i), 2.0f + 0.5f * float(i), -2}, {0.25f, 0.4f, 0.15f}, BodyKind::Dynamic)));

    // The seed is fixed, so each run casts the same rays and a failure can be repeated from its
    // frame and ray number.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low 8 bits are dropped. The remaining 24 fit into a float exactly, so the result
        // runs from 0 up to but not including 1.
        return float(seed >> 8) / float(1u << 24);
    };
    // Points and normals are compared byte by byte, which tells even 0 from -0. Two misses count
    // as the same answer.
    const auto same = [](const std::optional<RayHit>& a, const std::optional<RayHit>& b) {
        if (!a || !b) return !a && !b;
        return a->collider == b->collider && std::memcmp(&a->point, &b->point, sizeof(Vec3)) == 0 &&
               std::memcmp(&a->normal, &b->normal, sizeof(Vec3)) == 0 && a->distance == b->distance;
    };
    int rays = 0, hits = 0, onCorpses = 0;
    const auto compare = [&](Vec3 from, Vec3 dir, float range) {
        const std::optional<RayHit> grid = world.RayCast(from, dir, range);
        // This works as a reference because no trigger is ever added here. With one in the world
        // the two casts would be asking for different things.
        const std::optional<RayHit> trees = world.RayCast(from, dir, range, kNoGroup, QueryTriggers::Collide);
        ++rays;
        hits += grid.has_value();
        onCorpses += grid && std::find(corpses.begin(), corpses.end(), grid->collider) != corpses.end();
        return same(grid, trees);
    };
    for (int f = 0; f < 240; ++f) {
        world.SetPose(player, {0.05f * float(f), 0.9f, 0.02f * float(f)}, Quat::Identity(),
                      PhysicsWorld::Bounds::AtStep);
        // The hall is shifted and turned in frame 60, so it has to leave the cells it covered and
        // be filed under the new ones.
        if (f == 60) world.SetPose(hall, {-22, 6, 12}, Quat::Euler(0, 10, 0));
        if (f == 90) world.RemoveCollider(crates[5]);
        world.Step(kFrame);
        for (int k = 0; k < 12; ++k) {
            // Braces evaluate their members from left to right, so the random numbers go to the
            // same coordinates in each build.
            const Vec3 from{-30 + 60 * next(), 0.2f + 8 * next(), -30 + 60 * next()};
            const Vec3 dir{next() - 0.5f, 0.3f * (next() - 0.6f), next() - 0.5f};
            // Every third ray has a practically endless range, so it also runs on past the edge of
            // the ground and of anything stored.
            ASSERT_TRUE(compare(from, dir, k % 3 == 0 ? 1e9f : 5 + 80 * next())) << "frame " << f << ", ray " << k;
        }
        for (ColliderId c : corpses) {
            // The first ray drops on the corpse from three units above, slightly slanted. The
            // second starts six units to the side, a tenth above the centre, and crosses the whole
            // row.
            const Vec3 over = world.GetPose(c)->position + Vec3{0.05f, 3, 0};
            ASSERT_TRUE(compare(over, {0, -1, 0.01f}, 10)) << "frame " << f;
            ASSERT_TRUE(compare(over + Vec3{-6, -2.9f, 0.02f}, {1, 0, 0}, 12)) << "frame " << f;
        }
        // A walker's gather and its probes, against the trees' answers to the same bundle.
        const Vec3 at{-4 + 0.03f * float(f), 0.3f, -2.1f};
        // The rays reach 1.2 from origins at most 0.2 off the middle, which is 1.4 in all. The
        // half size of 1.5 keeps them inside the gather.
        world.GatherForQueries(at - Vec3{1.5f, 0.5f, 1.5f}, at + Vec3{1.5f, 0.5f, 1.5f});
        const Vec3 dir{std::cos(0.1f * float(f)), 0, std::sin(0.1f * float(f))};
        const Vec3 origins[3] = {at - Vec3{0.2f, 0, 0}, at, at + Vec3{0.2f, 0, 0}};
        std::optional<RayHit> gathered[3], walked[3];
        world.RayCastBundle(origins, 3, dir, 1.2f, gathered);
        world.RayCastBundle(origins, 3, dir, 1.2f, walked, kNoGroup, QueryTriggers::Collide);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(same(gathered[i], walked[i])) << "frame " << f << ", probe " << i;
        hits += gathered[1].has_value();
    }
    // What the street must have shown for the comparison to mean anything: hits, corpses hit
    // as they fell and where they came to rest, and every corpse at rest by the end.
    EXPECT_GT(hits, rays / 2);
    EXPECT_GT(onCorpses, 600);
    world.Step(kFrame);
    // The first round clears what is left from the frames before. After one more step a body that
    // still moved would have a new change to give.
    for (ColliderId c : corpses) world.TakePoseChange(c);
    world.Step(kFrame);
    for (ColliderId c : corpses) EXPECT_FALSE(world.TakePoseChange(c));
}

// The touches a hit box takes part in, played once in a world that keeps hit
// boxes out of its broadphase and once in one that keeps them in: the same
// begin contacts in the same frames, the corpse pushed to the same bits.
struct TouchCase {
    std::string name;
    enum class Scene { IntoRestingCorpse, CorpseFallsOnIt, OwnCorpse, IntoPickup, PlayerIntoPickup } scene;
    bool touches;  // the hit box (or the player) reports a begin contact
};

class Touch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(Touch, HitBoxesOutOfTheBroadphaseTouchAsInIt) {
    using Scene = TouchCase::Scene;
    const TouchCase& c = GetParam();
    const auto play = [&c](bool queryOnly, std::vector<ContactPair>& begins) {
        PhysicsSettings settings;
        settings.queryOnlyKinematics = queryOnly;
        PhysicsWorld world(settings);
        world.AddCollider(Floor());
        const bool pickup = c.scene == Scene::IntoPickup || c.scene == Scene::PlayerIntoPickup;
        // The corpse is dropped from 2.5 onto the waiting hit box, or it lies on the floor with
        // its centre at its half height.
        const float drop = c.scene == Scene::CorpseFallsOnIt ? 2.5f : 0.3f;
        const ColliderId other = world.AddCollider(
            With(Box({0.1f, drop, 0}, {0.3f, 0.3f, 0.3f}, pickup ? BodyKind::Static : BodyKind::Dynamic),
                 [&](ColliderDesc& d) {
                     d.isTrigger = pickup;
                     d.group = 7;
                 }));
        const ColliderId mover = world.AddCollider(
            With(Box({-3, 0.5f, 0}, {0.3f, 0.5f, 0.3f}, BodyKind::Kinematic), [&](ColliderDesc& d) {
                // The player is the one mover that triggers respond to. In the other scenes the
                // mover is a hit box.
                d.touchesTriggers = c.scene == Scene::PlayerIntoPickup;
                if (c.scene == Scene::OwnCorpse) d.group = 7;
            }));
        // The corpse gets a second to come to rest while the mover is still three units away. The
        // meeting is then with a settled body and not with a falling one.
        if (c.scene == Scene::IntoRestingCorpse || c.scene == Scene::OwnCorpse) StepFrames(world, 60);
        for (int f = 0; f < 120; ++f) {
            // At 0.05 a frame the mover gets from -3 to 0.3 in 66 frames and then stays there,
            // still turning, so the corpse is both struck and pressed. In the falling scene it
            // stands at 0.
            const float x = c.scene == Scene::CorpseFallsOnIt ? 0.0f : std::min(-3.0f + 0.05f * float(f), 0.3f);
            world.SetPose(mover, {x, 0.5f, 0}, Quat::Euler(0, 2.0f * float(f), 0), PhysicsWorld::Bounds::AtStep);
            world.Step(kFrame);
            // Just the mover's contacts are kept. The corpse's contact with the floor would make
            // the list non-empty in scenes where no touch is expected.
            for (const ContactPair& p : world.BeginContacts())
                if (p.a == mover || p.b == mover) begins.push_back(p);
        }
        return *world.GetPose(other);
    };
    std::vector<ContactPair> out, in;
    const Pose a = play(true, out), b = play(false, in);
    EXPECT_EQ(out, in);
    // Equal lists could both be empty, so the expected outcome is checked on its own.
    EXPECT_EQ(!out.empty(), c.touches);
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof(Pose))) << "the other body ends where it ended before";
}

// Sharing a group keeps the zombie's own corpse silent, and a pick-up is silent for a hit box but
// not for the player.
INSTANTIATE_TEST_SUITE_P(PhysicsWorld, Touch,
                         ::testing::Values(TouchCase{"IntoRestingCorpse", TouchCase::Scene::IntoRestingCorpse, true},
                                           TouchCase{"CorpseFallsOnIt", TouchCase::Scene::CorpseFallsOnIt, true},
                                           TouchCase{"OwnCorpse", TouchCase::Scene::OwnCorpse, false},
                                           TouchCase{"IntoPickup", TouchCase::Scene::IntoPickup, false},
                                           TouchCase{"PlayerIntoPickup", TouchCase::Scene::PlayerIntoPickup, true}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------- handles and bad input

TEST(PhysicsWorld, RemovedColliderIsGoneAndItsIdStale) {
    PhysicsWorld world;
    ColliderId wall = world.AddCollider(Box({0, 0, 5}, {2, 2, 1}));
    ColliderId ball = world.AddCollider(Ball({0, 0, 2}, 0.5f, BodyKind::Dynamic));
    EXPECT_EQ(world.ColliderCount(), 2u);
    ASSERT_TRUE(world.RemoveCollider(ball));
    // Removing twice must be harmless: the second call reports failure and leaves the count at 1.
    EXPECT_FALSE(world.RemoveCollider(ball));
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(world.RayCast({0, 0, 0}, {0, 0, 1}, 100)->collider, wall);
    EXPECT_FALSE(world.IsValid(ball));
    EXPECT_FALSE(world.IsValid(ColliderId{}));
    // From here on each call gets the stale id. Setters answer false and getters give an empty
    // result, so a caller can keep an old id without checking it first.
    EXPECT_FALSE(world.SetPose(ball, {}, {}));
    EXPECT_FALSE(world.GetPose(ball));
    EXPECT_FALSE(world.GetInfo(ball));
    EXPECT_FALSE(world.SetBodyKind(ball, BodyKind::Static));
    EXPECT_FALSE(world.SetEnabled(ball, false));
    EXPECT_FALSE(world.ApplyImpulse(ball, {1, 0, 0}, {}));
    EXPECT_FALSE(world.GetLinearVelocity(ball));
}

TEST(PhysicsWorld, BadNumbersAreRefusedOrClampedWithAWarning) {
    LogCapture log;
    PhysicsWorld world;
    ColliderId thin = world.AddCollider(Ball({0, 0, 5}, 0.0f));
    // A zero radius is raised to a thousandth of a unit, so the shape stays usable and the ray at
    // the end of this test can still hit it.
    EXPECT_FLOAT_EQ(world.GetInfo(thin)->shape.radius, 0.001f);
    EXPECT_TRUE(log.ContainsText("radius"));
    ColliderId weightless =
        world.AddCollider(With(Ball({3, 0, 0}, 0.5f, BodyKind::Dynamic), [](ColliderDesc& d) { d.mass = 0; }));
    // A dynamic body cannot have zero mass, so it gets 1 in its place.
    EXPECT_FLOAT_EQ(world.GetInfo(weightless)->mass, 1.0f);
    EXPECT_TRUE(log.ContainsText("positive mass"));

    // The earlier warnings are cleared, so the one looked for below must come from the poses.
    log.Clear();
    EXPECT_FALSE(world.SetPose(weightless, {NAN, 0, 0}, {}));
    EXPECT_FALSE(world.SetPose(weightless, {0, 0, 0}, {0, INFINITY, 0, 1}));
    // A refused pose is refused whole: the second call had a good position, and even that was not
    // taken.
    ExpectNear(world.GetPose(weightless)->position, {3, 0, 0});
    EXPECT_TRUE(log.ContainsText("non-finite"));

    // An unnormalised rotation is taken as the rotation it points at.
    ASSERT_TRUE(world.SetPose(thin, {0, 0, 5}, {0, 0, 0, 3}));
    EXPECT_EQ(world.GetPose(thin)->rotation, Quat::Identity());

    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 0}, 10));
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}, -1));
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}, NAN));
    EXPECT_FALSE(world.RayCast({NAN, 0, 0}, {0, 0, 1}, 10));
    // An infinite range is allowed, unlike NaN or a negative one. The tiny ball at distance 5 is
    // what it finds.
    EXPECT_TRUE(world.RayCast({0, 0, 0}, {0, 0, 1}, INFINITY));
    world.Step(NAN);
    world.Step(-1);
    // The weightless ball is dynamic and under gravity, so had either of the two bad steps run, it
    // would have begun to fall.
    ExpectNear(world.GetPose(weightless)->position, {3, 0, 0});
}

}  // namespace
