// Colliders and rigid bodies on scene objects: queries, pose flow, contacts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"

using namespace engine;

namespace {

// Each helper builds in a scope of its own, so a component wakes with the
// fields set here, as it does in a scene builder.
SceneObject* BoxAt(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, SceneObject* parent = nullptr) {
    BuildScope scope;
    SceneObject* o = Engine::CreateObject(name, parent);
    // The position is relative to the parent when there is one, so a child given y 0 under a
    // parent at y 1 stands at y 1 in the world.
    o->position = position;
    auto* c = o->AddComponent<Collider>();
    c->size = size;
    return o;
}

// Adds no collider of its own, so the object should already have one, as those from BoxAt do. The
// collider has then been built in an earlier scope than the body.
PhysicsBody* Body(SceneObject* o, bool kinematic, float mass = 1.0f) {
    BuildScope scope;
    auto* b = o->AddComponent<PhysicsBody>();
    b->mass = mass;
    b->SetKinematic(kinematic);
    return b;
}

// Keeps one entry per OnContact call, in order, so a repeated contact shows up as a longer list.
// The name logged is that of the other object in the pair, not of the one holding the log.
struct ContactLog : Component {
    std::vector<std::string> heard;
    void OnContact(const Collision& c) override {
        heard.push_back(c.sceneObject->name + (c.trigger ? " trigger" : ""));
    }
};

TEST(PhysicsComponents, RayReportsTheHitObjectAndPassesThroughTheIgnoredOnesChildren) {
    SceneObject* shooter = BoxAt("Shooter", {0, 1, 0});
    BoxAt("Arm", {0, 0, 1.5f}, {1, 1, 1}, shooter);  // a child in front of the shooter's own box
    BoxAt("Wall", {0, 1, 10});

    // Ignoring the shooter must also skip its child, whose near face is at z 1. The wall's near
    // face is then first, at 10 - 0.5 = 9.5.
    auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50, shooter);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->sceneObject->name, "Wall");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-4f);

    // The ray starts inside the shooter's own box, yet the arm is the expected answer: a box
    // around the origin is not reported.
    auto unfiltered = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(unfiltered);
    EXPECT_EQ(unfiltered->sceneObject->name, "Arm");
    // With the shooter ignored the nearest face is 9.5 away, so a reach of 9 ends short of it.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 9.0f, shooter));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, 50)) << "a ray needs a direction";
}

TEST(PhysicsComponents, KinematicBodyIsSeenWhereItsObjectIsAtOnceLevelGeometryAfterTheStep) {
    SceneObject* walker = BoxAt("Walker", {0, 1, 5});
    Body(walker, true);
    SceneObject* crate = BoxAt("Crate", {3, 1, 5});
    Engine::Step();

    // Both objects move with no step in between. The crate, which has no body, now stands nearer
    // on the ray than the walker, but queries still have it at x 3, off the ray, so the walker
    // answers at 20 - 0.5 = 19.5.
    walker->position = {0, 1, 20};
    crate->position = {0, 1, 8};
    auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->sceneObject->name, "Walker");
    EXPECT_NEAR(hit->distance, 19.5f, 1e-4f);

    // The step brings the crate's collider to its new place, where it hides the walker behind it.
    Engine::Step();
    hit = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->sceneObject->name, "Crate");
}

// Inside a frame every query sees the poses of the frame's start, however
// many bodies moved meanwhile, until game code asks for them to be synced.
struct MoveThenLook : Component {
    SceneObject* walker = nullptr;
    bool syncAfterMove = false;
    // No hit can be at -1, so a look that never ran fails the distance checks.
    float seenBefore = -1, seenAfter = -1;
    // Does its work in one frame only, since it clears walker at the end. Both raycasts are
    // dereferenced unchecked, so the scene must keep something on the ray within 50 units wherever
    // the walker is; the test's wall sees to that.
    void Update() override {
        if (!walker) return;
        seenBefore = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50)->distance;
        walker->position = {0, 1, 20};
        if (syncAfterMove) Physics::SyncTransforms();
        seenAfter = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50)->distance;
        walker = nullptr;
    }
};

TEST(PhysicsComponents, QueriesInAFrameSeeTheFramesPosesUnlessTheGameSyncs) {
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "synced after the move" : "no sync");
        // Clears the previous pass, whose walker and wall would otherwise stand on the same ray.
        ProcessState::ResetAll();
        SceneObject* walker = BoxAt("Walker", {0, 1, 5});
        Body(walker, true);
        BoxAt("Wall", {0, 1, 30});
        auto* look = Engine::CreateObject("Looker")->AddComponent<MoveThenLook>();
        look->syncAfterMove = sync;
        // This step runs with look->walker still null, so the bodies have been through one frame
        // before the move is tried in the next.
        Engine::Step();
        look->walker = walker;
        Engine::Step();
        // The walker's near face is at 5 - 0.5 = 4.5 before the move and 20 - 0.5 = 19.5 after it.
        // The wall at 29.5 would show up only if the walker were missed.
        EXPECT_NEAR(look->seenBefore, 4.5f, 1e-4f);
        EXPECT_NEAR(look->seenAfter, sync ? 19.5f : 4.5f, 1e-4f);
        EXPECT_NEAR(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50)->distance, 19.5f, 1e-4f) << "the step syncs it";
    }
}

TEST(PhysicsComponents, RayBundleAnswersAsEachRayAloneAndLooksPastTheCastersOwnParts) {
    SceneObject* shooter = BoxAt("Shooter", {0, 1, 0});
    BoxAt("Arm", {0.4f, 0, 1.5f}, {1, 1, 1}, shooter);
    BoxAt("Wall", {0, 1, 10}, {4, 4, 1});
    BoxAt("Post", {-1, 1, 6}, {0.5f, 4, 0.5f});
    // Three rays with different outcomes: x 0 meets the arm, which spans x -0.1 to 0.9; x 1 just
    // clears it and reaches the wall; x -1 meets the post before the wall.
    const Vec3 from[3] = {{0, 1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (const SceneObject* ignore : {static_cast<const SceneObject*>(nullptr), static_cast<const SceneObject*>(shooter)}) {
        std::optional<RaycastHit> together[3];
        Physics::RaycastBundle(from, 3, {0, 0, 1}, 50, ignore, together);
        for (int i = 0; i < 3; ++i) {
            auto alone = Physics::Raycast(from[i], {0, 0, 1}, 50, ignore);
            ASSERT_TRUE(alone && together[i]) << i;
            EXPECT_EQ(together[i]->sceneObject, alone->sceneObject) << i;
            EXPECT_FLOAT_EQ(together[i]->distance, alone->distance) << i;
        }
    }
    std::optional<RaycastHit> past[3];
    Physics::RaycastBundle(from, 3, {0, 0, 1}, 50, shooter, past);
    EXPECT_EQ(past[0]->sceneObject->name, "Wall") << "through its own arm";
    EXPECT_EQ(past[2]->sceneObject->name, "Post");
}

TEST(PhysicsComponents, ParentedColliderFollowsItsParentAndOffset) {
    SceneObject* npc = Engine::CreateObject("Npc");
    SceneObject* head = Engine::CreateObject("Head", npc);
    {
        BuildScope scope;
        head->position = {0, 1.7f, 0};
        auto* c = head->AddComponent<Collider>();
        c->size = {0.3f, 0.3f, 0.3f};
        c->center = {0, 0.1f, 0};
        head->AddComponent<PhysicsBody>()->SetKinematic(true);
    }
    // Only the parent moves, and no step follows, so the kinematic head must be found through its
    // parent's pose. Its box is centred at y 1.7 + 0.1 = 1.8, on the turning axis, so the near
    // face is at 4 - 0.15 = 3.85.
    npc->position = {4, 0, 0};
    npc->rotation = Quat::Euler(0, 90, 0);
    auto hit = Physics::Raycast({0, 1.8f, 0}, {1, 0, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->sceneObject, head);
    EXPECT_NEAR(hit->distance, 3.85f, 1e-3f);
}

TEST(PhysicsComponents, DynamicBodyFallsAndTakesAnImpulseAtAPoint) {
    BoxAt("Ground", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject* corpse = BoxAt("Corpse", {0, 3, 0}, {0.4f, 0.4f, 0.4f});
    PhysicsBody* body = Body(corpse, false, 5.0f);
    Engine::RunFrames(120);
    // The ground's top is at y 0 and the box is 0.4 high, so its centre rests at 0.2.
    EXPECT_NEAR(corpse->GetPosition().y, 0.2f, 0.05f) << "came to rest on the ground";

    // An impulse of 25 on a mass of 5 adds a speed of 5 along z.
    ASSERT_TRUE(body->AddForceAtPosition({0, 0, 25}, corpse->GetPosition(), ForceMode::Impulse));
    Engine::RunFrames(2);
    EXPECT_GT(corpse->GetPosition().z, 0.05f);
    // Turned kinematic while still sliding: the speed it had must not carry it on, hence the
    // comparison with the held position.
    body->SetKinematic(true);
    const Vec3 held = corpse->GetPosition();
    EXPECT_FALSE(body->AddForce({0, 100, 0}, ForceMode::Impulse)) << "a kinematic body takes no push";
    Engine::RunFrames(10);
    EXPECT_EQ(corpse->GetPosition(), held);
}

TEST(PhysicsComponents, BeginContactReachesBothObjectsOnceInTheContactPhase) {
    ContactLog* pickupLog = nullptr;
    ContactLog* playerLog = nullptr;
    SceneObject* player = nullptr;
    {
        BuildScope scope;
        SceneObject* pickup = Engine::CreateObject("Pickup");
        pickup->position = {0, 1, 5};
        // Only the pickup's collider is a trigger, yet both logs are expected to mark the contact
        // as one.
        pickup->AddComponent<Collider>()->isTrigger = true;
        pickupLog = pickup->AddComponent<ContactLog>();
        player = Engine::CreateObject("Player");
        player->position = {0, 1, 0};
        auto* capsule = player->AddComponent<Collider>();
        capsule->shape = ShapeKind::Capsule;
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        player->AddComponent<PhysicsBody>()->SetKinematic(true);
        playerLog = player->AddComponent<ContactLog>();
    }
    Engine::Step();
    EXPECT_TRUE(pickupLog->heard.empty());

    player->position = {0, 1, 4.8f};
    // The overlap lasts through several frames, but each log must hold a single entry.
    Engine::RunFrames(5);
    EXPECT_EQ(pickupLog->heard, std::vector<std::string>{"Player trigger"});
    EXPECT_EQ(playerLog->heard, std::vector<std::string>{"Pickup trigger"});
}

class IgnoredPair : public ::testing::TestWithParam<bool> {};

// The same scene runs with and without the ignored pair; the run without it proves that the
// silence comes from IgnoreCollision and not from the boxes missing each other.
TEST_P(IgnoredPair, StaysSilentAndDestroyingEitherEndsIt) {
    const bool ignore = GetParam();
    SceneObject* walker = BoxAt("Walker", {0, 1, 0});
    Body(walker, true);
    auto* walkerLog = walker->AddComponent<ContactLog>();
    SceneObject* corpse = BoxAt("Corpse", {0, 1, 3}, {0.5f, 0.5f, 0.5f});
    Body(corpse, false);
    corpse->GetComponent<PhysicsBody>()->SetKinematic(true);  // held in the air until the walker arrives
    Engine::Step();
    if (ignore) {
        ASSERT_TRUE(Physics::IgnoreCollision(walker->GetComponent<Collider>(), corpse->GetComponent<Collider>()));
    }
    corpse->GetComponent<PhysicsBody>()->SetKinematic(false);
    // The walker now spans z 2.1 to 3.1 and the corpse 2.75 to 3.25, so they overlap.
    walker->position = {0, 1, 2.6f};
    Engine::RunFrames(3);
    EXPECT_EQ(walkerLog->heard.empty(), ignore);

    const size_t before = Physics::World().ColliderCount();
    Engine::Destroy(corpse);
    Engine::Step();
    // Counted after a step has followed the Destroy; just the corpse's collider may be gone.
    EXPECT_EQ(Physics::World().ColliderCount(), before - 1);
    EXPECT_FALSE(Physics::IgnoreCollision(walker->GetComponent<Collider>(), nullptr));
}

INSTANTIATE_TEST_SUITE_P(PhysicsComponents, IgnoredPair, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ignored" : "NotIgnored"; });

TEST(PhysicsComponents, InactiveObjectsColliderIsOutOfQueriesUntilActiveAgainWhereItNowStands) {
    SceneObject* crate = BoxAt("Crate", {0, 1, 5});
    crate->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50));
    crate->position = {0, 1, 7};
    // Coming back must take the crate's present position without a step: 7 - 0.5 = 6.5, not the
    // 4.5 of where it was switched off.
    crate->SetActive(true);
    auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);

    std::vector<Collider*> found;
    Physics::OverlapSphere({0, 1, 6}, 1.0f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->sceneObject(), crate);
}

TEST(PhysicsComponents, ProcessResetLeavesAnEmptyWorldAndOldCollidersGoQuietly) {
    BoxAt("Crate", {0, 1, 5});
    Body(BoxAt("Walker", {0, 1, 8}), true);
    EXPECT_EQ(Physics::World().ColliderCount(), 2u);
    ProcessState::ResetAll();
    EXPECT_EQ(Physics::World().ColliderCount(), 0u);
    BoxAt("Fresh", {0, 1, 5});
    EXPECT_EQ(Physics::World().ColliderCount(), 1u);
}

TEST(PhysicsComponents, SameScenePushedTheSameWayEndsInTheSamePlace) {
    auto run = [] {
        // Each run starts from an empty world, otherwise the second would build its boxes among
        // those of the first.
        ProcessState::ResetAll();
        BoxAt("Ground", {0, -0.5f, 0}, {40, 1, 40});
        std::vector<SceneObject*> parts;
        for (int i = 0; i < 3; ++i) {
            // The centres are at y 0.5, 0.95 and 1.4, which leaves gaps of 0.05 between boxes 0.4
            // high, so none start out overlapping.
            SceneObject* part = BoxAt("Part", {0, 0.5f + 0.45f * i, 0}, {0.4f, 0.4f, 0.4f});
            Body(part, false, 3.0f);
            parts.push_back(part);
        }
        Engine::Step();
        // The push lands 0.1 above the top box's centre, so it turns the box as well as moving it,
        // and the spin has to repeat too.
        parts[2]->GetComponent<PhysicsBody>()->AddForceAtPosition({4, 0, 6}, parts[2]->GetPosition() + Vec3{0, 0.1f, 0},
                                                                ForceMode::Impulse);
        Engine::RunFrames(90);
        // Positions are copied out as values, because the next run resets the world these objects
        // belong to.
        std::vector<Vec3> out;
        for (SceneObject* p : parts) out.push_back(p->GetPosition());
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
